// The picture and file controls: static pictures, and pictures and files stored in records.
#pragma once

#include "formats/PictureArchive.h"
#include "platform/Picture.h"
#include "runtime/controls/dbControls.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <optional>

class QMenu;
class TSQLConnection;
class TfrmCorvinaRunImageViewer;

// The file-name part of a stored file name: what follows its last "/" or "\", since stored
// names may come from Windows. Empty when that names no file ("", "." or "..").
QString StoredFileName(const QString &name);

// The toolbar glyphs of the database picture control, 24 by 24: Open 0, Save 1, Delete 2.
TImageList CreateImageDataBaseIcons();
// The glyphs of the file box's buttons: the right button 0 normal, 1 hot, 2 pressed,
// 3 disabled; the left button 4 normal, 5 hot, 6 pressed.
TImageList CreateButtonEditIcons();

// A static picture of a form; the picture package gives it its picture at start-up.
class TdbImage : public TImage {
    Q_OBJECT
public:
    explicit TdbImage(QWidget *parent = nullptr);

    QString dbFileName;
};

// The picture of a record's picture field. A toolbar over it (shown while the mouse is on the
// picture) chooses, saves and deletes the picture; a click shows it at full size.
class TdbImageDataBase : public TImage, public TdbDataControl {
    Q_OBJECT
public:
    // The toolbar takes its glyphs from `toolBarImages` (Open 0, Save 1, Delete 2).
    TdbImageDataBase(QWidget *parent, const TImageList &toolBarImages);
    ~TdbImageDataBase() override;

    QString dbTable;
    QString dbField;
    // The full path of a file the user chose, or the stored name; empty without a picture.
    QString dbFileName;
    // Set when the user chose or deleted a picture; the save writes the picture only then.
    bool dbImageIsChanged = false;

    // TdbDataControl
    QString dbDataTable() const override { return dbTable; }
    QString dbDataField() const override { return dbField; }
    bool dbHasFileName() const override { return true; }
    void dbReset() override;
    void dbLoad(const TRecordLoad &load) override;
    void dbSetDefault(TSQLConnection &connection) override;
    void dbSave(TRecordSave &save) override;
    void dbClearSaved() override;

    // Where a click shows the picture.
    void setImageViewer(TfrmCorvinaRunImageViewer *viewer);

    // Loads the picture from a picture file's bytes in the format that FileName's extension
    // names; another extension loads nothing. Throws platform::Error for bytes that are no
    // such picture, and keeps the picture it had.
    void LoadPictureFromStream(const QByteArray &MemoryStream, const QString &FileName);
    // Empties the picture and dbFileName and draws the placeholder; the changed flag stays.
    void Clear();

    QToolBar *ToolBar() const { return m_toolBar; }
    QToolButton *ToolButtonOpen() const { return m_open; }
    QToolButton *ToolButtonSave() const { return m_save; }
    QToolButton *ToolButtonDelete() const { return m_delete; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void DrawDbImagePlaceholder();
    void ToolButtonOpenClick();
    void ToolButtonSaveClick();
    void ToolButtonDeleteClick();
    void ImageClick();

    QPointer<QToolBar> m_toolBar;
    QToolButton *m_open = nullptr;
    QToolButton *m_save = nullptr;
    QToolButton *m_delete = nullptr;
    QPointer<TfrmCorvinaRunImageViewer> m_viewer;
};

// One button at an end of a buttoned edit box: it paints the image of its state from the
// box's image list and, with a drop-down menu, opens that menu below itself when clicked.
class TEditButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TEditButton(QWidget *parent);

    void setImages(const TImageList *images);
    // Images of the list for each state; -1 for none (the normal image then serves).
    int ImageIndex = -1;
    int HotImageIndex = -1;
    int PressedImageIndex = -1;
    int DisabledImageIndex = -1;
    QMenu *DropDownMenu = nullptr;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    const TImageList *m_images = nullptr;
    bool m_hot = false;
};

// A record's stored file: its content and its stored name.
struct TStoredFile {
    QByteArray content;
    QString name;
};

// The file of a record's file field: a read-only box with the file's name, a left button that
// chooses a file and a right button whose menu opens, saves or deletes the stored copy.
class TdbFileToDatabase : public QLineEdit, public TdbDataControl {
    Q_OBJECT
public:
    explicit TdbFileToDatabase(QWidget *parent = nullptr);

    // The full path of a file the user chose, or the stored name.
    QString dbFileName;
    QString dbTable;
    QString dbField;
    // The record whose stored file the menu works on; -1 for none.
    int dbID = -1;
    // Set when the user chose or deleted a file; the save writes the file only then.
    bool dbFileIsChanged = false;

    // TdbDataControl
    QString dbDataTable() const override { return dbTable; }
    QString dbDataField() const override { return dbField; }
    bool dbHasFileName() const override { return true; }
    void dbReset() override;
    void dbLoad(const TRecordLoad &load) override;
    void dbSetDefault(TSQLConnection &connection) override;
    void dbSave(TRecordSave &save) override;
    void dbClearSaved() override;

    void setImages(const TImageList *images);
    void setDbSQLConnection(TSQLConnection *connection) { m_connection = connection; }

    TEditButton *LeftButton() const { return m_left; }
    TEditButton *RightButton() const { return m_right; }
    QMenu *PopupMenu() const { return m_popupMenu; }

    // Empties the box and dbFileName, forgets the record and disables the right button.
    void ClearEx();
    // The stored copy of record dbID's file; nothing when there is no record or the record
    // holds no file. A file the user has chosen since stays chosen.
    std::optional<TStoredFile> LoadFileFromDatabase();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The box is as high as its font needs, as the class library's edit boxes are.
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeButtons();
    void LeftButtonClick();
    void mniRunFileClick();
    void mniSaveFileClick();
    void mniDeleteFileClick();
    // The stored file, its name reduced to the file-name part, or nothing after telling the
    // user so.
    std::optional<TStoredFile> storedFile();

    TEditButton *m_left;
    TEditButton *m_right;
    QMenu *m_popupMenu;
    TSQLConnection *m_connection = nullptr;
};
