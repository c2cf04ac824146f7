/*
 * Draws the glyphs used by the picture and file controls and implements those two data-bound
 * widgets: a picture box with a toolbar that appears on hover, and a read-only line edit with a
 * button at each side. Each widget uses its `dbFileName` to tell whether it holds content. In the
 * picture box, Clear empties the name and draws a dotted placeholder; opening or deleting a
 * picture sets `dbImageIsChanged` for the next save. In the file box, the left button picks a
 * local file and sets `dbFileIsChanged`; the right button's menu reads the stored copy back by
 * `dbID`. `StoredFileName` strips the directories from every name before it is shown or used as a
 * path.
 */
#include "runtime/controls/dbPictureControls.h"

#include "formats/FormsFile.h"
#include "platform/Colors.h"
#include "platform/Error.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "runtime/controls/frm_CorvinaRunImageViewer.h"
#include "runtime/controls/uLang.h"
#include "runtime/data/dbConnection.h"

#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSqlQuery>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

// ---- Pictures -------------------------------------------------------------------------------

QString StoredFileName(const QString &name)
{
    // Either separator counts, so "C:\a\b.png" and "a/b.png" are both cut after their last one;
    // with no separator the index is -1 and mid(0) keeps the whole name.
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')),
                                     name.lastIndexOf(QLatin1Char('\\')));
    const QString part = name.mid(slash + 1);
    // Used as a file name under another folder, "." or ".." would point at a directory, so it
    // becomes empty, which the callers treat as having no name.
    if (part == QLatin1String(".") || part == QLatin1String(".."))
        return QString();
    return part;
}

// ---- Glyphs ---------------------------------------------------------------------------------

namespace {

QImage newGlyph(int size)
{
    // A transparent premultiplied image, so that only the drawn shapes end up opaque.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// An open yellow folder, drawn for a square of side 24.
void drawFolder(QPainter &p)
{
    // Coordinates ending in .5 put the 1-pixel pen on pixel centres, which keeps the outlines from
    // blurring over two pixels.
    p.setPen(QPen(QColor(150, 100, 10), 1));
    p.setBrush(QColor(240, 200, 90));
    QPainterPath back;
    back.moveTo(2.5, 5.5);
    back.lineTo(9, 5.5);
    back.lineTo(11, 7.5);
    back.lineTo(20.5, 7.5);
    back.lineTo(20.5, 19.5);
    back.lineTo(2.5, 19.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(255, 225, 130));
    // The front flap is drawn over the back, leaning from the bottom left to the top right, to
    // show the folder open.
    p.drawPolygon(QPolygonF({QPointF(2.5, 19.5), QPointF(6, 10.5), QPointF(23, 10.5),
                             QPointF(20.5, 19.5)}));
}

// A database cylinder with an arrow: the stored copy. Drawn for a square of side 16.
void drawStoredFile(QPainter &p)
{
    p.setPen(QPen(QColor(30, 50, 110), 1));
    p.setBrush(QColor(90, 130, 200));
    QPainterPath cylinder;
    cylinder.moveTo(1.5, 3.5);
    cylinder.lineTo(1.5, 12);
    // Starting at 180 degrees and sweeping 180 draws the lower half of the ellipse, which rounds
    // the cylinder's base; the lid is drawn as a full ellipse afterwards so it covers the top
    // edge.
    cylinder.arcTo(QRectF(1.5, 10, 9, 4), 180, 180);
    cylinder.lineTo(10.5, 3.5);
    cylinder.closeSubpath();
    p.drawPath(cylinder);
    p.setBrush(QColor(170, 200, 240));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 140, 50));
    // The green arrow has no outline.
    p.drawPolygon(QPolygonF({QPointF(10.5, 9), QPointF(15.5, 9), QPointF(13, 13.5)}));
}

// A glyph `size` pixels square of a drawing made for a square of side `side`.
QImage glyph(int size, qreal side, void (*draw)(QPainter &))
{
    QImage image = newGlyph(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing is scaled to fit the requested size. For example, the folder drawn for 24 into a
    // 16-pixel glyph gets a scale of 2/3, so its edge at 20.5 lands near 13.7.
    painter.scale(size / side, size / side);
    draw(painter);
    return image;
}

enum class ButtonState { Hot, Pressed, Disabled };

// A button glyph in another state: hot and pressed on a highlight (pressed also moved by a
// pixel), disabled in faded grey.
QImage inState(const QImage &normal, ButtonState state)
{
    // The glyphs are square, so the width serves for both sides.
    QImage image = newGlyph(normal.width());
    QPainter painter(&image);
    if (state == ButtonState::Disabled) {
        painter.setOpacity(0.45);
        painter.drawImage(0, 0, normal.convertToFormat(QImage::Format_Grayscale8)
                                    .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // The grey conversion loses the transparency; the glyph's own shape brings it back.
        painter.setOpacity(1);
        // DestinationIn keeps the grey image only where the original glyph is opaque, scaled by
        // its alpha.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, normal);
        return image;
    }
    const bool pressed = state == ButtonState::Pressed;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pressed ? QColor(150, 190, 235) : QColor(205, 228, 250));
    // The highlight fills the whole square, with corners of radius 3.
    painter.drawRoundedRect(QRectF(0, 0, normal.width(), normal.height()), 3, 3);
    // A pressed glyph moves one pixel right and down, so its last column and row are clipped.
    painter.drawImage(pressed ? 1 : 0, pressed ? 1 : 0, normal);
    return image;
}

TImageList imageList(const QList<QImage> &images)
{
    TImageList list;
    // The list takes its size from the first image, so callers pass a non-empty list of images
    // that all have that size.
    list.size = images.first().size();
    for (const QImage &image : images)
        list.images.append(QPixmap::fromImage(image));
    return list;
}

} // namespace

TImageList CreateImageDataBaseIcons()
{
    // Save and Delete are the buttons' own pictures, drawn larger.
    const auto buttonIcon = [](const QString &name) {
        // The index is dereferenced without a check, so only names that ButtonIconIndex knows may
        // be passed.
        return ButtonIcon(*ButtonIconIndex(name), 24).toImage();
    };
    // This order fixes the indexes 0, 1 and 2 that the toolbar's Open, Save and Delete buttons
    // use.
    return imageList({glyph(24, 24, drawFolder), buttonIcon(QStringLiteral("Save")),
                      buttonIcon(QStringLiteral("Delete"))});
}

TImageList CreateButtonEditIcons()
{
    const QImage stored = glyph(16, 16, drawStoredFile);
    const QImage folder = glyph(16, 24, drawFolder);
    // Indexes 0 to 3 are the stored-file glyph as normal, hot, pressed and disabled; 4 to 6 are
    // the folder as normal, hot and pressed. The folder has no disabled form.
    return imageList({stored, inState(stored, ButtonState::Hot),
                      inState(stored, ButtonState::Pressed),
                      inState(stored, ButtonState::Disabled), folder,
                      inState(folder, ButtonState::Hot), inState(folder, ButtonState::Pressed)});
}

TdbImage::TdbImage(QWidget *parent) : TImage(parent) {}

// ---- TdbImageDataBase -----------------------------------------------------------------------

namespace {

const QString openPictureFilter = QStringLiteral(
    "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp)|*.gif;*.png;*.jpg;*.jpeg;*.bmp;|GIF Image (*.gif)|*.gif|"
    "Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
const QString savePictureFilter = QStringLiteral(
    "All (*.gif;*.png;*.jpg;*.jpeg;*.bmp)|*.gif;*.png;*.jpg;*.jpeg;*.bmp|GIF Image (*.gif)|*.gif|"
    "Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|"
    "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");

// Near an edge the mouse has left the picture; further in it has moved onto the toolbar.
constexpr int toolBarEdge = 5;
constexpr int toolButtonSide = 26;

} // namespace

TdbImageDataBase::TdbImageDataBase(QWidget *parent, const TImageList &toolBarImages)
    : TImage(parent)
{
    setCenter(true);
    setCursor(Qt::PointingHandCursor);

    // The toolbar belongs to the picture's parent, so that it can float over the picture at the
    // picture's own x() and y().
    m_toolBar = new QToolBar(parent ? parent : this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->hide();
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(toolBarImages.size);
    const auto addButton = [&](const char *name, int image, const QString &hint,
                               void (TdbImageDataBase::*click)()) {
        auto *button = new QToolButton(m_toolBar);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(toolButtonSide, toolButtonSide);
        button->setIconSize(toolBarImages.size);
        button->setIcon(QIcon(toolBarImages.image(image)));
        button->setToolTip(hint);
        button->setAutoRaise(true);
        m_toolBar->addWidget(button);
        // Every button and menu slot in this file runs through platform::guarded.
        connect(button, &QToolButton::clicked, this,
                platform::guarded([this, click] { (this->*click)(); }));
        return button;
    };
    m_open = addButton("ToolButtonOpen", 0,
                       QStringLiteral("Select image to be save in the database"),
                       &TdbImageDataBase::ToolButtonOpenClick);
    m_save = addButton("ToolButtonSave", 1, QStringLiteral("Save image from the database"),
                       &TdbImageDataBase::ToolButtonSaveClick);
    m_delete = addButton("ToolButtonDelete", 2,
                         QStringLiteral("Delete the image from the database"),
                         &TdbImageDataBase::ToolButtonDeleteClick);
    m_toolBar->adjustSize();

    connect(this, &TImage::clicked, this, platform::guarded([this] { ImageClick(); }));
}

// The toolbar is usually a child of the parent, not of the picture, so it is deleted here;
// otherwise it would outlive the picture.
TdbImageDataBase::~TdbImageDataBase() { delete m_toolBar; }

void TdbImageDataBase::setImageViewer(TfrmCorvinaRunImageViewer *viewer) { m_viewer = viewer; }

void TdbImageDataBase::LoadPictureFromStream(const QByteArray &MemoryStream,
                                             const QString &FileName)
{
    const QString name = StoredFileName(FileName);
    // The format comes from the stored name's extension. For an unknown extension the shown
    // picture is left unchanged.
    const QByteArray format = PictureFormat(QFileInfo(name).suffix());
    if (!format.isEmpty())
        setPicture(ReadPicture(MemoryStream, format, name));
}

void TdbImageDataBase::Clear()
{
    // The name is emptied before the placeholder is drawn, because DrawDbImagePlaceholder draws
    // nothing while a name is set.
    setPicture(TPicture());
    dbFileName.clear();
    DrawDbImagePlaceholder();
}

void TdbImageDataBase::DrawDbImagePlaceholder()
{
    // Nothing is drawn while the widget has no area yet; resizeEvent draws the placeholder again
    // at each new size.
    if (width() <= 0 || height() <= 0 || !dbFileName.isEmpty())
        return;
    // The placeholder has empty data bytes, so ToolButtonSaveClick has nothing to write for it.
    setPicture({DottedFramePicture(size(), platform::colorFromTColor(formats::clBtnFace)),
                QByteArray()});
}

void TdbImageDataBase::resizeEvent(QResizeEvent *event)
{
    TImage::resizeEvent(event);
    DrawDbImagePlaceholder();
}

void TdbImageDataBase::enterEvent(QEnterEvent *event)
{
    TImage::enterEvent(event);
    // Save and Delete are usable only while a picture is named.
    const bool hasPicture = !dbFileName.isEmpty();
    m_save->setEnabled(hasPicture);
    m_delete->setEnabled(hasPicture);
    // The toolbar is centred horizontally, one pixel below the picture's top, in the parent's
    // coordinates.
    m_toolBar->move(x() + width() / 2 - m_toolBar->width() / 2, y() + 1);
    m_toolBar->show();
    m_toolBar->raise();
}

void TdbImageDataBase::leaveEvent(QEvent *event)
{
    TImage::leaveEvent(event);
    const QPoint at = mapFromGlobal(QCursor::pos());
    // The toolbar lies over the picture, so a leave event deep inside means the pointer moved onto
    // the toolbar, and the toolbar stays. Example: with a height of 100, a pointer at y 97 is past
    // 95, so the toolbar hides.
    if (at.x() < toolBarEdge || at.y() < toolBarEdge || at.x() > width() - toolBarEdge
        || at.y() > height() - toolBarEdge)
        m_toolBar->hide();
}

void TdbImageDataBase::ToolButtonOpenClick()
{
    const QString chosen =
        platform::openFileDialog(window(), QString(), platform::qtFileFilter(openPictureFilter));
    const QFileInfo file(chosen);
    // A cancelled dialog or a path that is not a regular file changes nothing.
    if (chosen.isEmpty() || !file.isFile())
        return;
    const QByteArray format = PictureFormat(file.suffix());
    if (!format.isEmpty())
        setPicture(ReadPicture(platform::readWholeFile(chosen), format, file.fileName()));
    // The name and the changed flag are set whether or not the format was recognised.
    dbFileName = chosen;
    dbImageIsChanged = true;
}

void TdbImageDataBase::ToolButtonSaveClick()
{
    if (dbFileName.isEmpty())
        return;
    const QString proposed = StoredFileName(dbFileName);
    // A file chosen or stored under an extension that is no picture format was never loaded,
    // so there are no bytes to write; the user is told rather than given an empty save.
    if (Picture().data.isEmpty()) {
        platform::messageBox(window(), Lang.No_picture_to_save.arg(proposed), Lang.Error,
                             platform::Icon::Information);
        return;
    }
    const QString target =
        platform::saveFileDialog(window(), QString(), platform::qtFileFilter(savePictureFilter),
                                 proposed, QFileInfo(proposed).suffix());
    if (target.isEmpty())
        return;
    // Writes the picture's own bytes, as they were read or loaded.
    platform::replaceFileAtomically(target, Picture().data);
}

void TdbImageDataBase::ToolButtonDeleteClick()
{
    if (dbFileName.isEmpty())
        return;
    if (platform::messageBox(window(),
                             Lang.Are_you_sure_you_want_to_delete_the_image_from_the_database,
                             Lang.Confirm, platform::Icon::Information, platform::Buttons::YesNo)
        != platform::Answer::Yes)
        return;
    // Clear empties the name, so the next update's dbSave writes NULL through addNoContent.
    Clear();
    dbImageIsChanged = true;
}

void TdbImageDataBase::ImageClick()
{
    // The viewer is optional and is given by setImageViewer.
    if (!dbFileName.isEmpty() && m_viewer)
        m_viewer->ShowImageViewer(Picture().image);
}

// ---- TEditButton ----------------------------------------------------------------------------

TEditButton::TEditButton(QWidget *parent) : QAbstractButton(parent)
{
    // Without focus, a click on the button leaves the keyboard focus in the edit box; the arrow
    // cursor replaces the edit's text cursor over the button.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    connect(this, &QAbstractButton::clicked, this, platform::guarded([this] {
                // The menu drops from the button's bottom-left corner.
                if (DropDownMenu)
                    DropDownMenu->popup(mapToGlobal(QPoint(0, height())));
            }));
}

void TEditButton::setImages(const TImageList *images)
{
    m_images = images;
    update();
}

QSize TEditButton::sizeHint() const
{
    // Before images are set, a 16 by 16 glyph is assumed; the hint adds 2 pixels on each side.
    const QSize image = m_images ? m_images->size : QSize(16, 16);
    return image + QSize(4, 4);
}

void TEditButton::paintEvent(QPaintEvent *)
{
    if (!m_images)
        return;
    // Disabled wins over pressed, and pressed wins over hot; a negative index for a state falls
    // back to ImageIndex.
    int index = ImageIndex;
    if (!isEnabled())
        index = DisabledImageIndex;
    else if (isDown())
        index = PressedImageIndex;
    else if (m_hot)
        index = HotImageIndex;
    if (index < 0)
        index = ImageIndex;
    const QPixmap image = m_images->image(index);
    // A null pixmap leaves the button blank.
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap((width() - image.width()) / 2, (height() - image.height()) / 2, image);
}

void TEditButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hot = true;
    update();
}

void TEditButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hot = false;
    update();
}

// ---- TdbFileToDatabase ----------------------------------------------------------------------

TdbFileToDatabase::TdbFileToDatabase(QWidget *parent)
    : QLineEdit(parent), m_left(new TEditButton(this)), m_right(new TEditButton(this)),
      m_popupMenu(new QMenu(this))
{
    LiftLengthLimit(*this);
    // The text is only ever the file's name; the file is changed through the buttons.
    setReadOnly(true);
    for (TEditButton *button : {m_left, m_right}) {
        button->hide();
        // The filter sees the buttons shown or hidden, so the text margins follow them.
        button->installEventFilter(this);
    }
    m_left->setObjectName(QStringLiteral("LeftButton"));
    m_right->setObjectName(QStringLiteral("RightButton"));

    m_popupMenu->setObjectName(QStringLiteral("PopupMenu"));
    const auto addItem = [this](const char *name, const QString &caption,
                                void (TdbFileToDatabase::*click)()) {
        QAction *item = m_popupMenu->addAction(caption);
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, this,
                platform::guarded([this, click] { (this->*click)(); }));
    };
    addItem("mniRunFile", QStringLiteral("Open file"), &TdbFileToDatabase::mniRunFileClick);
    addItem("mniSaveFile", QStringLiteral("Save file"), &TdbFileToDatabase::mniSaveFileClick);
    m_popupMenu->addSeparator();
    addItem("mniDeleteFile", QStringLiteral("Delete file"),
            &TdbFileToDatabase::mniDeleteFileClick);
    // The right button's click pops this menu, through the handler set in TEditButton's
    // constructor.
    m_right->DropDownMenu = m_popupMenu;

    connect(m_left, &QAbstractButton::clicked, this,
            platform::guarded([this] { LeftButtonClick(); }));
}

void TdbFileToDatabase::setImages(const TImageList *images)
{
    m_left->setImages(images);
    m_right->setImages(images);
    placeButtons();
}

void TdbFileToDatabase::placeButtons()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int buttonWidth = m_left->sizeHint().width();
    const int buttonHeight = std::max(0, height() - 2 * frame);
    m_left->setGeometry(frame, frame, buttonWidth, buttonHeight);
    m_right->setGeometry(width() - frame - buttonWidth, frame, buttonWidth, buttonHeight);
    // Space is kept only for a visible button; the left button's width serves for both.
    setTextMargins(m_left->isHidden() ? 0 : buttonWidth, 0, m_right->isHidden() ? 0 : buttonWidth,
                   0);
}

void TdbFileToDatabase::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeButtons();
}

void TdbFileToDatabase::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // After a font or style change, the height is set back to the new size hint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        resize(width(), sizeHint().height());
}

bool TdbFileToDatabase::eventFilter(QObject *watched, QEvent *event)
{
    // These events come when a child button is shown or hidden, so the margins are recalculated.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        placeButtons();
    return QLineEdit::eventFilter(watched, event);
}

void TdbFileToDatabase::ClearEx()
{
    clear();
    dbFileName.clear();
    // -1 means no stored record, for which LoadFileFromDatabase returns nothing.
    dbID = -1;
    dbFileIsChanged = false;
    // The menu button stays disabled until dbLoad finds a stored file.
    m_right->setEnabled(false);
}

std::optional<TStoredFile> TdbFileToDatabase::LoadFileFromDatabase()
{
    if (dbID == -1 || !m_connection)
        return std::nullopt;
    // With a field "doc" in table "t" and a dbID of 7, this runs "SELECT doc,doc_filename FROM t
    // WHERE id=7".
    QSqlQuery query = m_connection->Open(QStringLiteral("SELECT ") + dbField + QLatin1Char(',')
                                         + dbField + QStringLiteral("_filename FROM ") + dbTable
                                         + QStringLiteral(" WHERE id=") + QString::number(dbID));
    // A missing row or NULL content counts as no stored file.
    if (!query.next() || query.isNull(0))
        return std::nullopt;
    return TStoredFile{query.value(0).toByteArray(), query.value(1).toString()};
}

void TdbFileToDatabase::LeftButtonClick()
{
    const QString chosen = platform::openFileDialog(window());
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    dbFileName = chosen;
    setText(StoredFileName(chosen));
    // Only the name shown and the path change; the menu items still read the stored copy by dbID.
    dbFileIsChanged = true;
}

std::optional<TStoredFile> TdbFileToDatabase::storedFile()
{
    std::optional<TStoredFile> stored = LoadFileFromDatabase();
    // Only the file-name part of a stored name is used: a stored "../../x" or "/etc/x" may
    // name no other place.
    if (stored)
        stored->name = StoredFileName(stored->name);
    // A name that the stripping left empty, such as "..", counts as having no file.
    if (!stored || stored->name.isEmpty()) {
        platform::messageBox(window(), Lang.There_is_no_file_to_save, Lang.Error,
                             platform::Icon::Information);
        return std::nullopt;
    }
    return stored;
}

void TdbFileToDatabase::mniRunFileClick()
{
    const std::optional<TStoredFile> stored = storedFile();
    if (!stored)
        return;
    // The copy goes into the temporary folder under its bare name and replaces any earlier copy of
    // the same name.
    const QString copy = QDir(QDir::tempPath()).filePath(stored->name);
    platform::replaceFileAtomically(copy, stored->content);
    platform::openDocument(copy);
}

void TdbFileToDatabase::mniSaveFileClick()
{
    const std::optional<TStoredFile> stored = storedFile();
    if (!stored)
        return;
    const QString target = platform::saveFileDialog(window(), QString(), QString(), stored->name);
    if (!target.isEmpty())
        platform::replaceFileAtomically(target, stored->content);
}

void TdbFileToDatabase::mniDeleteFileClick()
{
    if (platform::messageBox(window(),
                             Lang.Do_you_really_want_to_delete_the_file_from_the_database,
                             Lang.Confirm, platform::Icon::Question, platform::Buttons::YesNo)
        != platform::Answer::Yes)
        return;
    ClearEx();
    // The flag is set after ClearEx, because ClearEx resets it; the next save then writes NULL
    // through addNoContent.
    dbFileIsChanged = true;
}
