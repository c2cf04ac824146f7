// The report designer's property panel: paper and margins, or the selection's properties.
#pragma once

#include "report/DesignerPage.h"
#include "report/ReportModel.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;

// The designer's property panel: the page's paper and margins when nothing is selected, the
// selected band's or object's properties otherwise. Edits go straight into the model.
namespace report {

// A colour as the class library's value, typed as "#RRGGBB" or picked from a small palette;
// an empty field is "none" where the colour may be transparent.
class TColorEdit : public QWidget {
    Q_OBJECT
public:
    TColorEdit(bool allowNone, QWidget *parent = nullptr);
    TColorValue value() const { return m_value; }
    // Shows the value without reporting a change.
    void setValue(TColorValue value);

signals:
    void valueChanged(report::TColorValue value);

private:
    void choose(TColorValue value);
    void applyText();

    bool m_allowNone;
    TColorValue m_value = clBlack;
    QLineEdit *m_text;
};

class TDesignPanel : public QWidget {
    Q_OBJECT
public:
    explicit TDesignPanel(QWidget *parent = nullptr);

    void setReport(TReportTemplate *report, int pageIndex);
    void setDataSetNames(const QStringList &names);
    void setSelection(TDesignSelection selection);
    // Shows the model's values again after it was changed elsewhere.
    void refresh();
    // Puts `text` into the selected memo's text at the cursor; false when no memo is selected.
    bool insertIntoText(const QString &text);

signals:
    // The panel changed the model.
    void changed();

private:
    QWidget *buildPagePanel();
    QWidget *buildBandPanel();
    QWidget *buildObjectPanel();
    TReportPage *page() const;
    TReportBand *band() const;
    TReportObject *object() const;
    // Runs an edit of the model from a widget, unless the panel itself is filling the widgets.
    template <typename F>
    void edit(F &&change);
    template <typename F>
    void editObject(F &&change);
    template <typename F>
    void editBand(F &&change);
    template <typename F>
    void editPage(F &&change);
    // Connects a box's signal to an edit of the selected object (band) with the signal's value.
    template <typename Sender, typename Signal, typename Change>
    void onObjectEdit(Sender *sender, Signal signal, Change change);
    template <typename Sender, typename Signal, typename Change>
    void onBandEdit(Sender *sender, Signal signal, Change change);
    void rename(QLineEdit *editor, QString &name);
    void choosePaper(int index);
    void setPaperSide(bool width, double millimetres);
    void setLandscape(bool landscape);
    void setMargin(double TReportPage::*margin, double millimetres);

    TReportTemplate *m_report = nullptr;
    int m_pageIndex = 0;
    TDesignSelection m_selection;
    bool m_loading = false;

    QLabel *m_title;
    QStackedWidget *m_stack;
    QWidget *m_pagePanel, *m_bandPanel, *m_objectPanel;

    QComboBox *m_paper;
    QDoubleSpinBox *m_paperWidth, *m_paperHeight;
    QCheckBox *m_landscape;
    QDoubleSpinBox *m_marginLeft, *m_marginRight, *m_marginTop, *m_marginBottom;

    QLineEdit *m_bandName;
    QDoubleSpinBox *m_bandHeight;
    QComboBox *m_bandDataSet;
    QLineEdit *m_bandCondition;
    QCheckBox *m_bandStartNewPage;

    QLineEdit *m_objectName;
    QPlainTextEdit *m_text;
    QLineEdit *m_fontName;
    QSpinBox *m_fontSize;
    QCheckBox *m_bold, *m_italic, *m_underline;
    TColorEdit *m_textColor, *m_fillColor, *m_frameColor;
    QComboBox *m_hAlign, *m_vAlign, *m_shape;
    QCheckBox *m_frameLeft, *m_frameRight, *m_frameTop, *m_frameBottom;
    QDoubleSpinBox *m_frameWidth;
    QLineEdit *m_displayFormat;
    QCheckBox *m_stretch, *m_wordWrap;
    QFormLayout *m_objectForm;
    // Rows shown only for the object kinds they mean something for.
    QList<QWidget *> m_memoRows, m_fillRows, m_frameLineRows, m_shapeRows, m_outlineRows;
};

} // namespace report
