#include "runtime/controls/dbControls.h"

#include "platform/Colors.h"
#include "platform/Error.h"
#include "platform/ExceptionHandler.h"
#include "platform/Host.h"
#include "runtime/data/dbSchema.h"
#include "runtime/data/dbSqlValues.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <limits>

// ---- TdbButton ------------------------------------------------------------------------------

TdbButton::TdbButton(QWidget *parent)
    : TImageButton(parent)
{
}

void TdbButton::ApplyIconName(const QString &name)
{
    m_iconName = name;
    if (const std::optional<int> index = ButtonIconIndex(name))
        setImageIndex(*index);
}

void LiftLengthLimit(QLineEdit &edit) { edit.setMaxLength(std::numeric_limits<int>::max()); }

// ---- TdbEdit --------------------------------------------------------------------------------

TdbEdit::TdbEdit(QWidget *parent)
    : QLineEdit(parent)
{
    LiftLengthLimit(*this);
    connect(this, &QLineEdit::textChanged, this, platform::guarded([this] { UpdateLinkStyle(); }));
}

void TdbEdit::setEditMask(const QString &mask)
{
    const QString current = text();
    m_editMask = mask;
    m_mask = formats::parseEditMask(mask);
    setInputMask(m_mask.inputMask);
    // Taking a mask away puts Qt's limit back; with a mask its length is the limit.
    if (m_mask.isEmpty())
        LiftLengthLimit(*this);
    setText(current);
}

QString TdbEdit::text() const
{
    if (m_mask.isEmpty())
        return QLineEdit::text();
    return formats::maskedText(m_mask, displayText());
}

void TdbEdit::setText(const QString &text)
{
    if (m_mask.isEmpty()) {
        QLineEdit::setText(text);
        return;
    }
    // Qt's own setText would move characters past a position left blank, so each typed
    // character goes to its own position.
    const QString shown = formats::maskedDisplayText(m_mask, text);
    {
        const QSignalBlocker blocker(this);
        QLineEdit::setText(QString());
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (m_mask.positions.at(i).isNull() && shown.at(i) != m_mask.blank) {
                setCursorPosition(int(i));
                insert(shown.at(i));
            }
        }
        setCursorPosition(0);
        setModified(false);
    }
    emit textChanged(QLineEdit::text());
}

void TdbEdit::UpdateLinkStyle()
{
    const bool link = text().startsWith(QLatin1String("http://"));
    setCursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
    platform::setFontColor(this, link ? formats::clHotLight : formats::clWindowText);
    QFont style = font();
    style.setBold(false);
    style.setItalic(false);
    style.setStrikeOut(false);
    style.setUnderline(link);
    setFont(style);
}

void TdbEdit::OpenLink()
{
    const QString link = text();
    // The shell's answer is not reported: a link that does not open just stays in the box.
    if (link.startsWith(QLatin1String("http://")))
        platform::openDocument(link);
}

void TdbEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    platform::runGuarded([this] { OpenLink(); });
}

// ---- TdbEditCount, TdbMemo, TdbCheckBox -----------------------------------------------------

TdbEditCount::TdbEditCount(QWidget *parent)
    : QLineEdit(parent)
{
    LiftLengthLimit(*this);
    setReadOnly(true);
}

TdbMemo::TdbMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

TdbCheckBox::TdbCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
}

TCheckBoxState TdbCheckBox::state() const
{
    switch (checkState()) {
    case Qt::Checked: return TCheckBoxState::cbChecked;
    case Qt::PartiallyChecked: return TCheckBoxState::cbGrayed;
    case Qt::Unchecked: break;
    }
    return TCheckBoxState::cbUnchecked;
}

void TdbCheckBox::setState(TCheckBoxState state)
{
    // A box set grayed becomes tristate, as Qt has it: only a tristate box can show grayed.
    switch (state) {
    case TCheckBoxState::cbChecked: setCheckState(Qt::Checked); break;
    case TCheckBoxState::cbGrayed: setCheckState(Qt::PartiallyChecked); break;
    case TCheckBoxState::cbUnchecked: setCheckState(Qt::Unchecked); break;
    }
}

// ---- TdbComboBox ----------------------------------------------------------------------------

TdbComboBox::TdbComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_texts(new QStringListModel(this))
{
    setEditable(false);
    setModel(m_texts);
}

void TdbComboBox::AddRecord(int id, const QString &text)
{
    addItem(text);
    m_ids.append(QString::number(id));
}

void TdbComboBox::AddRecords(const QList<int> &ids, const QStringList &texts)
{
    m_texts->setStringList(m_texts->stringList() + texts);
    m_ids.reserve(m_ids.size() + ids.size());
    for (const int id : ids)
        m_ids.append(QString::number(id));
}

void TdbComboBox::Clear()
{
    clear();
    m_ids.clear();
}

int TdbComboBox::dbItemID() const
{
    const int index = currentIndex();
    if (index < 0 || index >= m_ids.size())
        return -1;
    return m_ids.at(index).toInt();
}

void TdbComboBox::setDbItemID(int id)
{
    const qsizetype index = m_ids.indexOf(QString::number(id));
    if (index >= 0)
        setCurrentIndex(int(index));
}

// Qt makes a box's drop-down list on its first font change, which costs more than the rest of
// the box, and a form sets every control's font as it is built. Until the list exists the font
// reaches it anyway when it is made (the list inherits the box's font); what Qt's handling also
// does, forgetting the measured size and laying the list out, waits until the size or the list
// is first needed.
void TdbComboBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        const QObjectList &children = this->children();
        const bool listMade = std::any_of(children.begin(), children.end(), [](QObject *child) {
            return child->isWidgetType() && static_cast<QWidget *>(child)->isWindow();
        });
        if (!listMade && !lineEdit()) {
            m_fontChangePending = true;
            QWidget::changeEvent(event);
            return;
        }
        m_fontChangePending = false;
    }
    QComboBox::changeEvent(event);
}

void TdbComboBox::passPendingFontChange() const
{
    if (!m_fontChangePending)
        return;
    m_fontChangePending = false;
    QEvent change(QEvent::FontChange);
    const_cast<TdbComboBox *>(this)->QComboBox::changeEvent(&change);
}

QSize TdbComboBox::sizeHint() const
{
    passPendingFontChange();
    return QComboBox::sizeHint();
}

QSize TdbComboBox::minimumSizeHint() const
{
    passPendingFontChange();
    return QComboBox::minimumSizeHint();
}

void TdbComboBox::showPopup()
{
    passPendingFontChange();
    QComboBox::showPopup();
}

// ---- Date display formats -------------------------------------------------------------------

QString qtDateTimeFormat(const QString &format)
{
    QString result;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            // Quoted text, with '' for a quote, means the same in both syntaxes.
            qsizetype end = i + 1;
            while (end < format.size()) {
                if (format.at(end) == QLatin1Char('\'')) {
                    if (end + 1 < format.size() && format.at(end + 1) == QLatin1Char('\''))
                        ++end;
                    else
                        break;
                }
                ++end;
            }
            result += format.mid(i, end + 1 - i);
            i = end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        i += run;
        const auto repeat = [&](qsizetype most) { return QString(qMin(run, most), c); };
        switch (c.unicode()) {
        case 'd':
        case 'M': result += repeat(4); break;
        case 'y': result += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case 'h': // Qt shows 12 hours only with AM/PM, as the class library's "h" and "t" do
        case 'H':
        case 'm':
        case 's': result += repeat(2); break;
        case 't': result += QStringLiteral("AP"); break;
        case 'g': break; // the era, which Qt does not show
        default:
            if (c.isLetter())
                result += QLatin1Char('\'') + QString(run, c) + QLatin1Char('\'');
            else
                result += QString(run, c);
        }
    }
    return result;
}

// ---- TdbDateTimePicker ----------------------------------------------------------------------

TdbDateTimePicker::TdbDateTimePicker(QWidget *parent)
    : QWidget(parent)
    , m_check(new QCheckBox(this))
    , m_edit(new QDateTimeEdit(this))
    , m_value(QDate::currentDate(), QTime::currentTime(), Qt::UTC)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    setFocusProxy(m_check);
    // Stored values carry no time zone; so the editor has no daylight-saving gaps either.
    m_edit->setTimeSpec(Qt::UTC);
    m_edit->setEnabled(false);
    connect(m_check, &QCheckBox::toggled, m_edit, &QWidget::setEnabled);
    if (QLineEdit *text = m_edit->findChild<QLineEdit *>())
        text->installEventFilter(this);
    connect(m_edit, &QDateTimeEdit::dateTimeChanged, this,
            platform::guarded([this] { takeEditedValue(); }));
    updateDisplayFormat();
}

bool TdbDateTimePicker::eventFilter(QObject *watched, QEvent *event)
{
    // The editor places its cursor on the release; the part is selected once it has.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // A selection dragged by the user stays.
        QTimer::singleShot(0, m_edit, [edit = m_edit, text = static_cast<QLineEdit *>(watched)] {
            if (!text->hasSelectedText() && edit->currentSection() != QDateTimeEdit::NoSection)
                edit->setSelectedSection(edit->currentSection());
        });
    }
    return QWidget::eventFilter(watched, event);
}

// Each setter redoes the display only for a change: the form builder sets all three, mostly to
// what the picker has already.
void TdbDateTimePicker::setKind(TDateTimeKind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    updateDisplayFormat();
}

void TdbDateTimePicker::setDateFormat(TDTDateFormat format)
{
    if (m_dateFormat == format)
        return;
    m_dateFormat = format;
    updateDisplayFormat();
}

void TdbDateTimePicker::setFormat(const QString &format)
{
    if (m_format == format)
        return;
    m_format = format;
    updateDisplayFormat();
}

void TdbDateTimePicker::updateDisplayFormat()
{
    QString format;
    if (!m_format.isEmpty())
        format = qtDateTimeFormat(m_format);
    else if (m_kind == TDateTimeKind::dtkTime)
        format = longTimeFormat(locale());
    else
        format = locale().dateFormat(m_dateFormat == TDTDateFormat::dfLong ? QLocale::LongFormat
                                                                           : QLocale::ShortFormat);
    {
        const QSignalBlocker blocker(m_edit);
        m_edit->setDisplayFormat(format);
        m_edit->setCalendarPopup(m_kind == TDateTimeKind::dtkDate);
    }
    showValue();
}

void TdbDateTimePicker::showValue()
{
    const QSignalBlocker blocker(m_edit);
    m_edit->setDateTime(m_value);
}

void TdbDateTimePicker::takeEditedValue()
{
    const QDateTime edited = m_edit->dateTime();
    const QDateTimeEdit::Sections shown = m_edit->displayedSections();
    const QDate date = shown & QDateTimeEdit::DateSections_Mask ? edited.date() : m_value.date();
    QTime time = m_value.time();
    if (shown & QDateTimeEdit::TimeSections_Mask) {
        // Seconds that the format does not show keep their value.
        const int second = shown & QDateTimeEdit::SecondSection ? edited.time().second()
                                                                : time.second();
        time = QTime(edited.time().hour(), edited.time().minute(), second);
    }
    m_value = QDateTime(date, time, Qt::UTC);
}

bool TdbDateTimePicker::Checked() const
{
    return m_check->isChecked();
}

void TdbDateTimePicker::setChecked(bool checked)
{
    m_check->setChecked(checked);
}

QDateTime TdbDateTimePicker::DateTime() const
{
    return m_value;
}

void TdbDateTimePicker::setDateTime(const QDateTime &value)
{
    m_value = QDateTime(value.date(), value.time(), Qt::UTC);
    showValue();
}

QString TdbDateTimePicker::dbStringDateTime() const
{
    return StoredDateText(m_value);
}

void TdbDateTimePicker::setDbStringDateTime(const QString &text)
{
    const QDateTime value = ParseStoredDateText(text);
    if (!value.isValid())
        throw platform::Error(QStringLiteral("'%1' is not a valid date and time").arg(text));
    setDateTime(value);
}

QString TdbDateTimePicker::dbGetDate() const
{
    return StoredDateText(QDateTime(m_value.date(), QTime(0, 0), Qt::UTC));
}

QString TdbDateTimePicker::dbGetTime() const
{
    return StoredDateText(QDateTime(QDate(1899, 12, 30), m_value.time(), Qt::UTC));
}

// ---- TdbMonthCalendar -----------------------------------------------------------------------

TdbMonthCalendar::TdbMonthCalendar(QWidget *parent)
    : QCalendarWidget(parent)
{
}

QString TdbMonthCalendar::dbStringDateTime() const
{
    return dbGetDate();
}

void TdbMonthCalendar::setDbStringDateTime(const QString &text)
{
    const QDateTime value = ParseStoredDateText(text);
    const QDate date = value.isValid() ? value.date() : QDate(1899, 12, 30);
    setSelectedDate(date);
    setCurrentPage(date.year(), date.month());
}

QString TdbMonthCalendar::dbGetDate() const
{
    return StoredDateText(QDateTime(selectedDate(), QTime(0, 0), Qt::UTC));
}

// ---- TdbPanel -------------------------------------------------------------------------------

TdbPanel::TdbPanel(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
}

// ---- Anchors --------------------------------------------------------------------------------

namespace {

// Watches one parent and moves or stretches its anchored children when it is resized. The
// change is applied as the difference to the parent's last size, so the children may be
// placed and sized after their anchors are set, and moved by the program at any time.
class TAnchorKeeper : public QObject {
    Q_OBJECT
public:
    explicit TAnchorKeeper(QWidget *parent)
        : QObject(parent)
        , m_parent(parent)
        , m_size(parent->size())
    {
        parent->installEventFilter(this);
        keepers().insert(parent, this);
    }
    ~TAnchorKeeper() override { keepers().remove(m_parent); }

    // Found without a search among the parent's children, which a big form has thousands of.
    static TAnchorKeeper *of(QWidget *parent)
    {
        if (TAnchorKeeper *keeper = keepers().value(parent))
            return keeper;
        return new TAnchorKeeper(parent);
    }

    void keep(QWidget *control, const formats::TAnchors &anchors)
    {
        // Anchors set again replace the old ones; only then is the list searched.
        if (m_kept.contains(control))
            m_controls.removeIf([control](const Anchored &a) { return a.control == control; });
        m_kept.insert(control);
        m_controls.append({control, anchors, control->geometry(), control->geometry()});
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_parent && event->type() == QEvent::Resize)
            follow(m_parent->size());
        return false;
    }

private:
    struct Anchored {
        QPointer<QWidget> control;
        formats::TAnchors anchors;
        QRectF wanted;  // before sizes are kept from going below zero, in fractions of a pixel
        QRect applied;
    };

    // One axis: the start and length of the control for a parent grown by delta.
    static void followAxis(qreal &start, qreal &length, bool near, bool far, int delta)
    {
        if (near && far)
            length += delta;
        else if (far)
            start += delta;
        else if (!near)
            start += delta / 2.0; // anchored on neither side: the centre keeps its place
    }

    void follow(const QSize &size)
    {
        const QSize delta = size - m_size;
        m_size = size;
        m_controls.removeIf([](const Anchored &a) { return a.control.isNull(); });
        for (Anchored &a : m_controls) {
            if (a.control->geometry() != a.applied)
                a.wanted = a.control->geometry();
            qreal x = a.wanted.x(), width = a.wanted.width();
            qreal y = a.wanted.y(), height = a.wanted.height();
            followAxis(x, width, a.anchors.left, a.anchors.right, delta.width());
            followAxis(y, height, a.anchors.top, a.anchors.bottom, delta.height());
            a.wanted = QRectF(x, y, width, height);
            a.applied = QRect(qRound(x), qRound(y), qMax(0, qRound(width)),
                              qMax(0, qRound(height)));
            a.control->setGeometry(a.applied);
        }
    }

    static QHash<const QWidget *, TAnchorKeeper *> &keepers()
    {
        static QHash<const QWidget *, TAnchorKeeper *> all;
        return all;
    }

    QWidget *m_parent;
    QSize m_size;
    QList<Anchored> m_controls;
    // Every control ever kept here; one that died may leave its address behind.
    QSet<const QWidget *> m_kept;
};

} // namespace

void SetAnchors(QWidget *control, const formats::TAnchors &anchors)
{
    QWidget *parent = control->parentWidget();
    if (!parent)
        return;
    TAnchorKeeper::of(parent)->keep(control, anchors);
}

#include "dbControls.moc"

QString TdbCheckBox::SqlValue() const
{
    switch (state()) {
    case TCheckBoxState::cbChecked: return QStringLiteral("1");
    case TCheckBoxState::cbUnchecked: return QStringLiteral("0");
    case TCheckBoxState::cbGrayed: break;
    }
    return QStringLiteral("NULL");
}
