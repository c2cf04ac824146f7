// The data-bound controls of the forms: buttons, edits, lists, check boxes, dates, panels.
#pragma once

#include "formats/EditMask.h"
#include "formats/FormsFile.h"
#include "platform/ButtonIcons.h"
#include "runtime/controls/dbDataControl.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QStringListModel>

class QDateTimeEdit;

using formats::TActionDbType;
using formats::TCheckBoxState;
using formats::TDateTimeKind;
using formats::TDTDateFormat;
using formats::TReportOpenIn;

using formats::ButtonIconIndex;

class TdbButton : public TImageButton {
    Q_OBJECT
public:
    explicit TdbButton(QWidget *parent = nullptr);

    TActionDbType dbActionType = TActionDbType::adbSearch;
    QString dbListControls;
    QString dbListFields;
    QString dbListFieldsNames;
    QString dbResultControl;
    QString dbGeneralTable;
    QString dbFormName;
    int dbGeneralTableId = 0; // the record the button's form edits; -1 a new one
    QString dbSortField;
    bool dbSortAsc = true;
    QString dbParentTable;
    int dbParentTableId = -1;
    bool dbDoCloseForm = true;
    bool dbConfirmDelete = false;
    QString dbSQL;
    QString dbReportFile;
    TReportOpenIn dbReportOpenIn = TReportOpenIn::rpoPreview;

    QString dbIconName() const { return m_iconName; }
    // Stores the name; a known icon name also chooses the image, any other keeps it.
    void ApplyIconName(const QString &name);

private:
    QString m_iconName = QStringLiteral("none");
};

// Qt cuts a line edit's text at 32,767 characters; the class library's edit holds any length
// unless a limit is set, and text from the database must come back whole.
void LiftLengthLimit(QLineEdit &edit);

// An edit box with an optional input mask in the class library's syntax.
// With a mask, text() gives every position of the mask in order, a space where nothing was
// typed, and the literals only when the mask keeps them (second field not "0"); a box with
// nothing typed reads as the empty text. setText() takes the same form.
class TdbEdit : public QLineEdit, public TdbDataControl {
    Q_OBJECT
public:
    explicit TdbEdit(QWidget *parent = nullptr);

    QString dbTable;
    QString dbField;
    QString dbFilter; // "=", ">", ">=", "<", "<=", "%s%"
    QString dbDefaultValue;

    // TdbDataControl
    QString dbDataTable() const override { return dbTable; }
    QString dbDataField() const override { return dbField; }
    void dbReset() override;
    void dbLoad(const TRecordLoad &load) override;
    void dbSetDefault(TSQLConnection &connection) override;
    void dbSave(TRecordSave &save) override;
    std::optional<TPlaceholderValue> dbPlaceholder() const override;
    std::optional<TSearchCondition> dbSearchCondition() const override;

    // "mask;keepLiterals;blank" as stored; empty for none.
    QString EditMask() const { return m_editMask; }
    void setEditMask(const QString &mask);
    bool hasEditMask() const { return !m_editMask.isEmpty(); }

    QString text() const;
    void setText(const QString &text);

    // A text beginning "http://" is shown as a link; a double click opens it.
    void UpdateLinkStyle();
    void OpenLink();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString m_editMask;
    formats::TEditMask m_mask;
};

class TdbEditCount : public QLineEdit, public TdbDataControl {
    Q_OBJECT
public:
    explicit TdbEditCount(QWidget *parent = nullptr);

    QString dbTable;
    int dbBeginValue = 0;

    // TdbDataControl
    QString dbDataTable() const override { return dbTable; }
    QString dbDataField() const override { return QString(); }
    bool dbShowsField() const override { return false; }
    void dbLoad(const TRecordLoad &load) override;
    void dbSetDefault(TSQLConnection &connection) override;
    void dbSave(TRecordSave &save) override;
    std::optional<TPlaceholderValue> dbPlaceholder() const override;
    std::optional<TSearchCondition> dbSearchCondition() const override;
};

class TdbMemo : public QPlainTextEdit, public TdbDataControl {
    Q_OBJECT
public:
    explicit TdbMemo(QWidget *parent = nullptr);

    QString dbTable;
    QString dbField;
    QString dbDefaultValue;

    // TdbDataControl
    QString dbDataTable() const override { return dbTable; }
    QString dbDataField() const override { return dbField; }
    void dbLoad(const TRecordLoad &load) override;
    void dbSetDefault(TSQLConnection &connection) override;
    void dbSave(TRecordSave &save) override;
    std::optional<TPlaceholderValue> dbPlaceholder() const override;
    std::optional<TSearchCondition> dbSearchCondition() const override;

    QString text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }
};

class TdbCheckBox : public QCheckBox, public TdbDataControl {
    Q_OBJECT
public:
    explicit TdbCheckBox(QWidget *parent = nullptr);

    QString dbTable;
    QString dbField;
    TCheckBoxState dbDefaultState = TCheckBoxState::cbUnchecked;

    // TdbDataControl
    QString dbDataTable() const override { return dbTable; }
    QString dbDataField() const override { return dbField; }
    void dbLoad(const TRecordLoad &load) override;
    void dbSetDefault(TSQLConnection &connection) override;
    void dbSave(TRecordSave &save) override;
    std::optional<TPlaceholderValue> dbPlaceholder() const override;
    std::optional<TSearchCondition> dbSearchCondition() const override;

    TCheckBoxState state() const;
    void setState(TCheckBoxState state);
    // The state as SQL writes it: "1" checked, "0" unchecked, "NULL" grayed.
    QString SqlValue() const;
};

// A drop-down list of the records of a look-up table, with the record id of every item.
class TdbComboBox : public QComboBox, public TdbDataControl {
    Q_OBJECT
public:
    explicit TdbComboBox(QWidget *parent = nullptr);

    QString dbTable;
    QString dbField;
    int dbDefaultID = 0; // list position chosen for a new record
    bool dbSort = false;

    // TdbDataControl
    QString dbDataTable() const override { return dbTable; }
    QString dbDataField() const override { return dbField; }
    bool dbShowsField() const override { return false; }
    void dbLoad(const TRecordLoad &load) override;
    void dbSetDefault(TSQLConnection &connection) override;
    void dbSave(TRecordSave &save) override;
    std::optional<TPlaceholderValue> dbPlaceholder() const override;
    std::optional<TSearchCondition> dbSearchCondition() const override;

    void AddRecord(int id, const QString &text);
    // Appends many items at once, in one change of the list model; the current choice is not
    // kept.
    void AddRecords(const QList<int> &ids, const QStringList &texts);
    void Clear();
    // -1 when nothing is chosen; writing chooses the first item of that id, or keeps the choice.
    int dbItemID() const;
    void setDbItemID(int id);
    const QStringList &ids() const { return m_ids; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void passPendingFontChange() const;

    // Plain texts: a look-up list holds thousands of items and needs no more per item.
    QStringListModel *m_texts;
    QStringList m_ids;
    // A font change that Qt's own handling has not seen yet (see changeEvent).
    mutable bool m_fontChangePending = false;
};

// A date or time box with a check box of its own: unchecked means no value.
class TdbDateTimePicker : public QWidget, public TdbDataControl {
    Q_OBJECT
public:
    explicit TdbDateTimePicker(QWidget *parent = nullptr);

    QString dbTable;
    QString dbField;
    QString dbCalendarControl;
    QString dbFilter; // "=", ">", ">=", "<", "<="
    bool dbDefaultChecked = false;

    // TdbDataControl
    QString dbDataTable() const override { return dbTable; }
    QString dbDataField() const override { return dbField; }
    void dbReset() override;
    void dbLoad(const TRecordLoad &load) override;
    void dbSetDefault(TSQLConnection &connection) override;
    void dbSave(TRecordSave &save) override;
    std::optional<TPlaceholderValue> dbPlaceholder() const override;
    std::optional<TSearchCondition> dbSearchCondition() const override;

    TDateTimeKind Kind() const { return m_kind; }
    void setKind(TDateTimeKind kind);
    TDTDateFormat DateFormat() const { return m_dateFormat; }
    void setDateFormat(TDTDateFormat format);
    // The picker's own display format (class library syntax); empty for the regional one.
    QString Format() const { return m_format; }
    void setFormat(const QString &format);

    bool Checked() const;
    void setChecked(bool checked);
    // The wall-clock date and time, without a zone (Qt::UTC); setting takes date and time as
    // they stand, whatever the value's zone.
    QDateTime DateTime() const;
    void setDateTime(const QDateTime &value);

    // "yyyy-mm-dd hh:nn:ss.000". Writing a text that is no date throws platform::Error and
    // keeps the value.
    QString dbStringDateTime() const;
    void setDbStringDateTime(const QString &text);
    QString dbGetDate() const; // "yyyy-mm-dd 00:00:00.000"
    QString dbGetTime() const; // "1899-12-30 hh:nn:ss.000"

    QCheckBox *checkBox() const { return m_check; }
    QDateTimeEdit *editor() const { return m_edit; }

protected:
    // A click on a part of the date selects that part, so that typing replaces it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateDisplayFormat();
    void showValue();
    void takeEditedValue();

    QCheckBox *m_check;
    QDateTimeEdit *m_edit;
    TDateTimeKind m_kind = TDateTimeKind::dtkDate;
    TDTDateFormat m_dateFormat = TDTDateFormat::dfShort;
    QString m_format;
    // The whole date and time; the editor shows only the parts of its display format.
    QDateTime m_value;
};

class TdbMonthCalendar : public QCalendarWidget, public TdbDataControl {
    Q_OBJECT
public:
    explicit TdbMonthCalendar(QWidget *parent = nullptr);

    QString dbTable;
    QString dbField;
    QString dbFilter;

    // TdbDataControl
    QString dbDataTable() const override { return dbTable; }
    QString dbDataField() const override { return dbField; }
    void dbLoad(const TRecordLoad &load) override;
    void dbSetDefault(TSQLConnection &connection) override;
    void dbSave(TRecordSave &save) override;
    std::optional<TPlaceholderValue> dbPlaceholder() const override;
    std::optional<TSearchCondition> dbSearchCondition() const override;

    // "yyyy-mm-dd 00:00:00.000". Writing a text that is no date sets 1899-12-30.
    QString dbStringDateTime() const;
    void setDbStringDateTime(const QString &text);
    QString dbGetDate() const;
};

// A panel that paints its own colour.
class TdbPanel : public QFrame {
    Q_OBJECT
public:
    explicit TdbPanel(QWidget *parent = nullptr);
};

// A picker's display format in the class library's syntax ("dd.MM.yyyy", "HH:mm", "tt", quoted
// text) in Qt's.
QString qtDateTimeFormat(const QString &format);

// Keeps a control's distance to the anchored sides of its parent when the parent is resized.
void SetAnchors(QWidget *control, const formats::TAnchors &anchors);
