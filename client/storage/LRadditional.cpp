// The application form: its widgets, the set-up of each business, the
// declaring side and the day counts.

#include "client/storage/LRadditional.h"

#include "client/session/CGlobalMgr.h"
#include "client/storage/EntrDetailKind.h"
#include "client/storage/EntrDetailRow.h"
#include "client/storage/LRadditionalForm.h"
#include "client/storage/LendEntrInfo.h"
#include "client/storage/StorageWire.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/StandardBoxes.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleValidator>
#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int kDesignWidth = 1044;
constexpr int kDesignHeight = 547;
constexpr int kGridSpacing = 9;
constexpr int kDetailSpacing = 12;
constexpr int kDetailMinHeight = 40;
constexpr int kSpacerWidth = 40;
constexpr int kSpacerHeight = 20;
constexpr int kAmountDecimals = 2;
// One to 17 letters or digits. An empty field counts as unfinished input, so the user can still
// clear it while typing.
const char* const kPreLendNoPattern = "^[A-Za-z0-9]{1,17}$";
// Up to 13 digits, then optionally a point with up to two decimals: "1234.5" and "12." match,
// while a 14th digit before the point is refused.
const char* const kPrincipalPattern = "^([0-9]{0,13})(?:\\.\\d{0,2})?$";
const char* const kDayRemindStyle =
    "#btnDayRemind {text-align : left;background-color: transparent;}#btnDayRemind:disabled{color: #AAAAAA;}";
const char* const kDateFormat = "yyyy-MM-dd";
const char* const kEndBeforeDeclaration = "到期日不能小于当前日期！";
const char* const kEndBeforeStart = "质押到期日不能小于质押起始日期！";

// The captions are UTF-8 literals with Chinese text, so they need this conversion; the ASCII
// object names go through QLatin1String instead.
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A caption's text without its mark, and whether the business asks its
// field to be filled: a leading "*" in the business's text.
const char* const kCaptionProperty = "captionText";
const char* const kRequiredProperty = "fillRequired";
const QChar kRequiredMark = QLatin1Char('*');

// Keeps the bare text and the mark apart as properties, so that MarkRequiredFields can rebuild the
// shown text any number of times without doubling or losing the asterisk: "*天数" is stored as "天数"
// and true. The label shows the asterisk as given until MarkRequiredFields runs, so call that
// after changing captions.
void SetCaption(QLabel* label, const QString& text)
{
    const bool required = text.startsWith(kRequiredMark);
    label->setProperty(kCaptionProperty, required ? text.mid(1) : text);
    label->setProperty(kRequiredProperty, required);
    label->setText(text);
}

// Whether the customer can change what the field holds.
bool Editable(const QWidget* field)
{
    if (!field->isEnabled())
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return !edit->isReadOnly();
    // Date fields are spin boxes to Qt, so this branch covers them as well.
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field))
        return !spin->isReadOnly();
    // Other kinds of field, such as the combo boxes, have no read-only state to ask for here;
    // being enabled is enough.
    return true;
}

// A press on a field the customer cannot use takes the focus away from the
// field that had it: what he types next lands in no field.
class DisabledFieldPress : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt reports the second press of a double click as MouseButtonDblClick and not as another
        // press, so both types are tested.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto* field = qobject_cast<QWidget*>(watched);
            if (field && !field->isEnabled())
                if (QWidget* focused = field->window()->focusWidget())
                    focused->clearFocus();
        }
        // The event is passed on and not swallowed; the filter only moves the focus.
        return QObject::eventFilter(watched, event);
    }
};

QLabel* Caption(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(parent);
    SetCaption(label, Text(text));
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Returns the widget with its own type, so a field can be made, named and stored in one
// expression. The names matter beyond debugging: kDayRemindStyle, for one, selects its button by
// object name.
template <typename W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

CusDateEdit* DateField(QWidget* parent, const char* name, bool popup)
{
    auto* edit = Named(new CusDateEdit(parent), name);
    edit->setDisplayFormat(QLatin1String(kDateFormat));
    edit->setCalendarPopup(popup);
    // A typed date changes the field once it is complete (Return or the
    // field left), never digit by digit through the days it passes on the
    // way; a pick in the calendar changes it at once.
    edit->setKeyboardTracking(false);
    return edit;
}

// Numbers are typed and read the same whatever the user's locale.
QDoubleValidator* AmountValidator(QObject* parent, double bottom, double top, int decimals)
{
    auto* validator = new QDoubleValidator(bottom, top, decimals, parent);
    // Standard notation refuses exponent forms such as "1e5", which the validator's default
    // notation would accept.
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    return validator;
}

}  // namespace

// Builds the widgets with their design captions and lays them out from top to bottom: title, field
// grid, tips, detail area, button bar. It must run before anything else uses a member of the form,
// as the pointers are set here. What differs between the businesses is changed afterwards by
// InitMode.
void LRadditional::Form::setupUi(QDialog* dialog)
{
    dialog->resize(kDesignWidth, kDesignHeight);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    lbTitle = Named(new QLabel(dialog), "lbTitle");
    lbTitle->setAlignment(Qt::AlignCenter);
    verticalLayout->addWidget(lbTitle);

    widget = Named(new QWidget(dialog), "widget");
    gridLayout = new QGridLayout(widget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(kGridSpacing);
    // The grid's captions with their design texts, and its plain text fields.
    struct Captioned
    {
        QLabel* Form::*label;
        const char* labelName;
        const char* text;
        QLineEdit* Form::*edit;  // null: a field of another kind, made below
        const char* editName;
    };
    // Each entry names the form members to fill through member pointers. The loop below makes the
    // caption and, where an edit is given, the line edit; the combo boxes and date fields are made
    // after it.
    static const Captioned captioned[] = {
        {&Form::lbPreLendNo, "lbPreLendNo", "租借预申报编号", &Form::lePreLendNo, "lePreLendNo"},
        {&Form::lbLendCodeNo, "lbLendCodeNo", "*租借合约编号", &Form::leLendCodeNo, "leLendCodeNo"},
        {&Form::lbNotionalPrincipal, "lbNotionalPrincipal", "*名义本金", &Form::leNotionalPrincipal,
         "leNotionalPrincipal"},
        {&Form::lbLendFlag, "lbLendFlag", "*申报方", nullptr, nullptr},
        {&Form::lbInAcctNo, "lbInAcctNo", "借入方交易账户", &Form::leInAcctNo, "leInAcctNo"},
        {&Form::lbInMemberId, "lbInMemberId", "*借入方席位代码", &Form::leInMemberId, "leInMemberId"},
        {&Form::lbInCustID, "lbInCustID", "*借入方客户代码", &Form::leInCustID, "leInCustID"},
        {&Form::lbInCustName, "lbInCustName", "借入方客户名称", &Form::leInCustName, "leInCustName"},
        {&Form::lbOutAcctNo, "lbOutAcctNo", "借出方交易账户", &Form::leOutAcctNo, "leOutAcctNo"},
        {&Form::lbOutMemberId, "lbOutMemberId", "*借出方席位代码", &Form::leOutMemberId, "leOutMemberId"},
        {&Form::lbOutCustID, "lbOutCustID", "*借出方客户代码", &Form::leOutCustID, "leOutCustID"},
        {&Form::lbOutCustName, "lbOutCustName", "借出方客户名称", &Form::leOutCustName, "leOutCustName"},
        {&Form::lbDateEntr, "lbDateEntr", "申报日期", nullptr, nullptr},
        {&Form::lbDateEnd, "lbDateEnd", "*租借到期日期", nullptr, nullptr},
        {&Form::lbDays, "lbDays", "*天数", &Form::leDays, "leDays"},
        {&Form::lbLendRate, "lbLendRate", "*租借年费率", &Form::leLendRate, "leLendRate"},
        {&Form::lbTradePurpose, "lbTradePurpose", "交易目的", nullptr, nullptr},
    };
    for (const Captioned& c : captioned) {
        this->*c.label = Caption(widget, c.labelName, c.text);
        if (c.edit)
            this->*c.edit = Named(new QLineEdit(widget), c.editName);
    }
    cmbLendFlag = Named(new CCmbCodeTable(widget), "cmbLendFlag");
    dateEntr = DateField(widget, "dateEntr", false);
    dateEnd = DateField(widget, "dateEnd", true);
    cmbTradePurpose = Named(new CmbTradePurpose(widget), "cmbTradePurpose");

    // The array copies the pointer values, so it has to come after the last field is made. A row
    // holds up to four pairs, with captions in the even columns and fields in the odd ones; a null
    // ends the row early, as in the last row with its single pair.
    QWidget* const rows[][8] = {
        {lbPreLendNo, lePreLendNo, lbLendCodeNo, leLendCodeNo, lbNotionalPrincipal, leNotionalPrincipal, lbLendFlag,
         cmbLendFlag},
        {lbInAcctNo, leInAcctNo, lbInMemberId, leInMemberId, lbInCustID, leInCustID, lbInCustName, leInCustName},
        {lbOutAcctNo, leOutAcctNo, lbOutMemberId, leOutMemberId, lbOutCustID, leOutCustID, lbOutCustName,
         leOutCustName},
        {lbDateEntr, dateEntr, lbDateEnd, dateEnd, lbDays, leDays, lbLendRate, leLendRate},
        {lbTradePurpose, cmbTradePurpose, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 8 && rows[row][column]; ++column)
            gridLayout->addWidget(rows[row][column], row, column);
    // The buddy is more than a keyboard shortcut target here: MarkRequiredFields uses it to find
    // the field that belongs to a caption. The cast relies on even columns holding labels.
    for (const auto& row : rows)
        for (int column = 0; column + 1 < 8 && row[column]; column += 2)
            static_cast<QLabel*>(row[column])->setBuddy(row[column + 1]);
    verticalLayout->addWidget(widget);

    lbTips = Named(new QLabel(dialog), "lbTips");
    lbTips->setWordWrap(true);
    // The tips name warehouses and varieties as the server gives them.
    lbTips->setTextFormat(Qt::PlainText);
    verticalLayout->addWidget(lbTips);

    frame_central = Named(new QFrame(dialog), "frame_central");
    verticalLayout_2 = new QVBoxLayout(frame_central);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(kDetailSpacing);
    widgetLendDetail = Named(new LendEntrInfo(frame_central), "widgetLendDetail");
    widgetLendDetail->setMinimumHeight(kDetailMinHeight);
    verticalLayout_2->addWidget(widgetLendDetail);
    btnDayRemind = Named(new QPushButton(Text("【天数】计算规则默认计算头不算尾"), frame_central), "btnDayRemind");
    btnDayRemind->setFlat(true);
    btnDayRemind->setDefault(true);
    verticalLayout_2->addWidget(btnDayRemind);
    verticalLayout_2->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout->addWidget(frame_central);

    frame = Named(new QFrame(dialog), "frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* bar = new QHBoxLayout(frame);
    bar->setObjectName(QStringLiteral("horizontalLayout"));
    // This expanding spacer and its twin after the buttons share the spare width, which keeps OK
    // and Cancel in the middle.
    bar->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Both buttons are direct children of this frame, and CountDays recognises them by that
    // parent. Moving them into another container would break its test.
    btnOK = Named(new QPushButton(Text("确定"), frame), "btnOK");
    bar->addWidget(btnOK);
    btnCancel = Named(new QPushButton(Text("取消"), frame), "btnCancel");
    bar->addWidget(btnCancel);
    bar->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(frame);

    QWidget* const order[] = {lePreLendNo, leLendCodeNo, leNotionalPrincipal, cmbLendFlag, leInAcctNo,
                              leInMemberId, leInCustID,  leInCustName,        leOutAcctNo, leOutMemberId,
                              leOutCustID,  leOutCustName, dateEntr,          dateEnd,     leDays,
                              leLendRate,   cmbTradePurpose, btnOK,           btnCancel};
    // Each call puts the second widget right behind the first, so the chain has to be built from
    // front to back.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void LRadditional::Form::ApplyCaptions(int mode)
{
    // Per business: lend, pledge, pledge cancel; null keeps the caption.
    struct Row
    {
        QLabel* Form::*label;
        const char* texts[3];
    };
    // The null entries belong to pairs that SetUpImpawnCancel takes out of the grid and hides, so
    // their captions need no text for a pledge cancel.
    static const Row rows[] = {
        {&Form::lbTitle, {"租借申报单", "质押申报单", "质押注销申请单据"}},
        {&Form::lbPreLendNo, {"租借预申报编号", "质押申报编号", "本地质押申报编号"}},
        {&Form::lbLendCodeNo, {"*租借合约编号", "*质押合约编号", "质押注销申报编号"}},
        {&Form::lbNotionalPrincipal, {"*名义本金", "*贷款合约编号", "原质押申报编号"}},
        {&Form::lbInAcctNo, {"*借入方客户号", "质权方客户号", "质权方客户号"}},
        {&Form::lbInMemberId, {"*借入方席位代码", "*质权方席位代码", "*质权方席位代码"}},
        {&Form::lbInCustID, {"*借入方客户代码", "质权方客户代码", "质权方客户代码"}},
        {&Form::lbInCustName, {"借入方客户名称", "质权方客户名称", "质权方客户名称"}},
        {&Form::lbOutAcctNo, {"*借出方客户号", "出质方客户号", "出质方客户号"}},
        {&Form::lbOutMemberId, {"*借出方席位代码", "*出质方席位代码", "*出质方席位代码"}},
        {&Form::lbOutCustID, {"*借出方客户代码", "出质方客户代码", "出质方客户代码"}},
        {&Form::lbOutCustName, {"借出方客户名称", "出质方客户名称", "出质方客户名称"}},
        {&Form::lbDateEnd, {"*租借到期日期", "质押到期日期", nullptr}},
        {&Form::lbDays, {"*天数", "*质押天数", nullptr}},
        {&Form::lbLendRate, {"*租借年费率", "*贷款金额(元)", nullptr}},
    };
    // The mode becomes an index into the three texts below, which relies on the mode constants
    // following one another in the order lend, pledge, pledge cancel. Any other mode would read
    // outside the array, so it leaves the captions as they are.
    if (mode < kModeLend || mode > kModeImpawnCancel)
        return;
    for (const Row& row : rows)
        if (const char* text = row.texts[mode - kModeLend])
            SetCaption(this->*row.label, Text(text));
}

// Moves a caption and its field to one of the four column pairs of a row: pair 2 means columns 4
// and 5. It also takes in widgets that are not in the grid yet, and renews the buddy so that
// MarkRequiredFields finds the field of a caption made later.
void LRadditional::Form::PlacePair(int row, int pair, QWidget* caption, QWidget* field)
{
    for (QWidget* w : {caption, field})
        gridLayout->removeWidget(w);
    if (auto* label = qobject_cast<QLabel*>(caption))
        label->setBuddy(field);
    gridLayout->addWidget(caption, row, 2 * pair);
    gridLayout->addWidget(field, row, 2 * pair + 1);
}

// Gives the four fields of one side as a group, so that HandleLendFlagIndexChanged can treat the
// declaring and the other party alike whichever side they are on.
LRadditional::Form::Party LRadditional::Form::In() const
{
    return {leInAcctNo, leInMemberId, leInCustID, leInCustName};
}

LRadditional::Form::Party LRadditional::Form::Out() const
{
    return {leOutAcctNo, leOutMemberId, leOutCustID, leOutCustName};
}

LRadditional::LRadditional(QWidget* parent) : BaseDialog(parent), ui(std::make_unique<Form>())
{
    ui->setupUi(this);
    resetLayout(this);
    // Needed before the first MarkRequiredFields, which installs it on the fields and is reached
    // from HandleLendFlagIndexChanged further down. The dialog owns it as its parent.
    m_disabledPress = new DisabledFieldPress(this);
    CtrlUtl::SetOkStyle(ui->btnOK);
    CtrlUtl::SetCancelStyle(ui->btnCancel);

    connect(ui->btnOK, &QPushButton::clicked, this, &LRadditional::HandleBtnOkClicked);
    connect(ui->cmbLendFlag, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LRadditional::HandleLendFlagIndexChanged);
    // userDateChanged: loaders set their dates with the signal blocked.
    connect(ui->dateEnd, &QDateEdit::userDateChanged, this, &LRadditional::HandleEndDateChange);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* days = new QIntValidator(ui->leDays);
    days->setLocale(QLocale::c());
    ui->leDays->setValidator(days);
    // Restricts the form of the number but not its size: the bounds are infinite and 1000 decimals
    // are allowed. SetUpImpawn puts a narrower validator in its place.
    ui->leLendRate->setValidator(AmountValidator(ui->leLendRate, -std::numeric_limits<double>::infinity(),
                                                 std::numeric_limits<double>::infinity(), 1000));

    ui->btnDayRemind->setStyleSheet(Text(kDayRemindStyle));
    // The flat button serves as a line of text; disabled, it cannot be pressed and takes the grey
    // of the disabled rule in its style sheet.
    ui->btnDayRemind->setEnabled(false);
    ui->lbTips->hide();

    ui->cmbLendFlag->LoadCodeTable("lend_flag", false, true);
    ui->dateEntr->setEnabled(false);
    setWindowTitle(Text("新增"));
    resize(kWidth, kHeight);
    ui->lePreLendNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(Text(kPreLendNoPattern)), ui->lePreLendNo));
    // Neither customer number is typed: the declaring party's is the
    // session's, the other party's stays empty.
    ui->leInAcctNo->setReadOnly(true);
    ui->leOutAcctNo->setReadOnly(true);
    // Called by hand because filling the combo box does not announce an index change; without it
    // the party fields would stay empty until the user picks another side.
    HandleLendFlagIndexChanged(ui->cmbLendFlag->currentIndex());
    // An explicit hide lasts: when the set-ups later place this pair elsewhere in the grid, it
    // moves without coming back into view.
    ui->cmbTradePurpose->hide();
    ui->lbTradePurpose->hide();
    // The asterisk is stored with the caption but not shown, since both customer number fields are
    // read-only and MarkRequiredFields marks only what can be edited.
    SetCaption(ui->lbInAcctNo, Text("*借入方客户号"));
    SetCaption(ui->lbOutAcctNo, Text("*借出方客户号"));
    MarkRequiredFields();
}

LRadditional::~LRadditional() = default;

LendEntrInfo* LRadditional::DetailTable() const
{
    return ui->widgetLendDetail;
}

// Turns the lend form left by the constructor into the form of the given business and operation.
// Call it once: the pledge set-ups create additional widgets and connections each time they run.
// An unknown mode keeps the constructor's design.
void LRadditional::InitMode(int mode, int operation)
{
    switch (mode) {
    case kModeLend:
        ui->ApplyCaptions(mode);
        ui->leNotionalPrincipal->setValidator(
            new QRegularExpressionValidator(QRegularExpression(Text(kPrincipalPattern)), ui->leNotionalPrincipal));
        break;
    case kModeImpawn:
        ui->widgetLendDetail->SetKind(EntrDetailKind::kImpawn);
        SetUpImpawn();
        break;
    case kModeImpawnCancel:
        ui->widgetLendDetail->SetKind(EntrDetailKind::kImpawnCancel);
        SetUpImpawnCancel();
        // On a new cancel application the state field is captioned as that of the pledge itself.
        // The label exists only once SetUpImpawnCancel has run, so the order matters.
        if (operation == kOperAdd)
            SetCaption(ui->lbState, Text("质押单状态"));
        break;
    default:
        break;
    }
    if (operation == kOperAdd) {
        setWindowTitle(Text("新增"));
        // A new application starts with one empty detail row; for a modification no row is added
        // here.
        ui->widgetLendDetail->AddRow(EntrDetailRow(), false, true);
    } else if (operation == kOperModify) {
        setWindowTitle(Text("修改"));
    }
    // Stored only after the set-up, so by the time HandleEndDateChange sees the pledge mode, the
    // start date field exists.
    m_mode = mode;
    m_operation = operation;
    // Repeated at the end because the set-ups change captions and also which fields can be edited.
    MarkRequiredFields();
}

// Rebuilds the shown captions from the stored text and flag. A required "天数" reads "*天数" while its
// field can be edited and plain "天数" once the field is disabled or read-only. Run it after any
// change to a caption or to the state of a field.
void LRadditional::MarkRequiredFields()
{
    for (QLabel* label : ui->widget->findChildren<QLabel*>()) {
        QWidget* field = label->buddy();
        // Passes over labels that have no field or did not get their text through SetCaption.
        if (!field || !label->property(kCaptionProperty).isValid())
            continue;
        const bool mark = label->property(kRequiredProperty).toBool() && Editable(field);
        label->setText((mark ? QString(kRequiredMark) : QString()) + label->property(kCaptionProperty).toString());
        // Installed on enabled fields too, since a change of side can disable them later; the
        // filter checks the state at each press. Installing it again does not make it run twice,
        // because Qt keeps one entry per filter.
        field->installEventFilter(m_disabledPress);
    }
}

// Adapts the lend form to a pledge: other captions, the pledge sides in the combo box, an
// additional start date, and the rate field reused for the loan amount.
void LRadditional::SetUpImpawn()
{
    ui->ApplyCaptions(kModeImpawn);
    ui->lePreLendNo->setEnabled(false);
    // Refilled with its signals blocked: the side fields follow the first
    // pledge side here, not the lend side they were filled for.
    ui->cmbLendFlag->LoadCodeTable("impawn_flag", false, true);
    HandleLendFlagIndexChanged(ui->cmbLendFlag->currentIndex());

    ui->lbDateStart = Caption(ui->widget, "lbDateStart", "质押起始日期");
    ui->dateStart = DateField(ui->widget, "dateStart", true);
    // Connected here and not in the constructor because the start date field is made only for a
    // pledge.
    connect(ui->dateStart, &QDateEdit::userDateChanged, this, &LRadditional::HandleStartDateChange);
    // The start date takes the second pair of this row, which pushes the end date and the days one
    // pair to the right and the loan amount down to the next row.
    ui->PlacePair(3, 0, ui->lbDateEntr, ui->dateEntr);
    ui->PlacePair(3, 1, ui->lbDateStart, ui->dateStart);
    ui->PlacePair(3, 2, ui->lbDateEnd, ui->dateEnd);
    ui->PlacePair(3, 3, ui->lbDays, ui->leDays);
    ui->PlacePair(4, 0, ui->lbLendRate, ui->leLendRate);
    ui->PlacePair(4, 1, ui->lbTradePurpose, ui->cmbTradePurpose);
    // Puts the start date between the declaration date and the end date in the tab chain, matching
    // its place on the screen.
    QWidget::setTabOrder(ui->dateEntr, ui->dateStart);
    QWidget::setTabOrder(ui->dateStart, ui->dateEnd);

    // The field now takes an amount of money: not negative and with at most two decimals. The
    // constructor's validator is not deleted by this call; the line edit keeps it as a child.
    ui->leLendRate->setValidator(
        AmountValidator(ui->leLendRate, 0, std::numeric_limits<double>::max(), kAmountDecimals));
}

// Adapts the form to a pledge cancel, which only shows the pledge: the fields become read-only,
// the pairs for dates, days and amount give way to the registration number and the state, and the
// tips are shown.
void LRadditional::SetUpImpawnCancel()
{
    ui->ApplyCaptions(kModeImpawnCancel);
    ui->btnDayRemind->hide();
    // The side fields follow the first pledge side, then all of them are
    // shown and none can be typed into.
    ui->cmbLendFlag->LoadCodeTable("impawn_flag", false, true);
    HandleLendFlagIndexChanged(ui->cmbLendFlag->currentIndex());
    // Must follow the side handler, which disables some fields and opens others for typing; the
    // other way round, its result would win. Read-only rather than disabled leaves the texts
    // selectable, and it also makes MarkRequiredFields drop the asterisks.
    for (QLineEdit* edit : ui->widget->findChildren<QLineEdit*>()) {
        edit->setEnabled(true);
        edit->setReadOnly(true);
    }
    ui->cmbLendFlag->setEnabled(false);

    // Clears the fourth row of the grid for the pairs placed below. The casts give the list a
    // single element type, which the loop needs.
    for (QWidget* w : {static_cast<QWidget*>(ui->lbDateEntr), static_cast<QWidget*>(ui->dateEntr),
                       static_cast<QWidget*>(ui->lbLendRate), static_cast<QWidget*>(ui->leLendRate),
                       static_cast<QWidget*>(ui->lbDays), static_cast<QWidget*>(ui->leDays),
                       static_cast<QWidget*>(ui->lbDateEnd), static_cast<QWidget*>(ui->dateEnd)}) {
        ui->gridLayout->removeWidget(w);
        w->hide();
    }
    ui->lbImpawnCheckNo = Caption(ui->widget, "lbImpawnCheckNo", "原质押登记编号");
    ui->leImpawnCheckNo = Named(new QLineEdit(ui->widget), "leImpawnCheckNo");
    // Set separately because this field is made after the loop that turned the other line edits
    // read-only.
    ui->leImpawnCheckNo->setReadOnly(true);
    ui->lbState = Caption(ui->widget, "lbState", "质押注销状态");
    ui->cmbState = Named(new CCmbCodeTable(ui->widget), "cmbState");
    ui->cmbState->LoadCodeTable("apply_stat", true, true);
    ui->cmbState->setEnabled(false);
    ui->PlacePair(3, 0, ui->lbImpawnCheckNo, ui->leImpawnCheckNo);
    ui->PlacePair(3, 1, ui->lbState, ui->cmbState);
    ui->PlacePair(3, 2, ui->lbTradePurpose, ui->cmbTradePurpose);
    ui->lbTips->show();
}

std::string LRadditional::DeclaringSide() const
{
    return ComboCurrentData(ui->cmbLendFlag);
}

// Fills the declaring party from the session and locks it, then clears the other party and opens
// it for typing. If the out side declares, the out fields get the user's own data and the in
// fields become empty. Whatever the other party's fields held is lost, so choose the side before
// filling the parties. The index is ignored; the side is read from the combo box, which lets the
// set-ups call this directly.
void LRadditional::HandleLendFlagIndexChanged(int)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    const std::string own = StorageWire::OwnAccountNumber();
    const std::string side = DeclaringSide();
    // Any other side leaves the party fields untouched, but the steps after this block still run.
    if (side == Form::kSideOut || side == Form::kSideIn) {
        const Form::Party declaring = side == Form::kSideOut ? ui->Out() : ui->In();
        const Form::Party other = side == Form::kSideOut ? ui->In() : ui->Out();
        declaring.acctNo->setText(QString::fromStdString(own));
        // Enabled but still read-only since the constructor: the number can be selected, not
        // changed.
        declaring.acctNo->setEnabled(true);
        declaring.memberId->setText(QString::fromStdString(session.GetCustMemberId()));
        declaring.custId->setText(QString::fromStdString(session.GetCustId()));
        declaring.custName->setText(QString::fromStdString(session.GetCustAbbr()));
        for (QLineEdit* edit : {declaring.memberId, declaring.custId, declaring.custName})
            edit->setEnabled(false);
        other.acctNo->clear();
        other.acctNo->setEnabled(false);
        for (QLineEdit* edit : {other.memberId, other.custId, other.custName}) {
            edit->clear();
            edit->setEnabled(true);
        }
    }
    // The detail table works with the user's own account whichever side declares.
    ui->widgetLendDetail->SetAcctNo(own);
    // The asterisks move with the editable side: a seat caption is marked only for the party whose
    // seat has to be typed.
    MarkRequiredFields();
}

// A pledge runs from its start date, the other businesses from the declaration date; the message
// names the matching limit.
void LRadditional::HandleEndDateChange()
{
    if (m_mode == kModeImpawn)
        CountDays(ui->dateStart, kEndBeforeStart);
    else
        CountDays(ui->dateEntr, kEndBeforeDeclaration);
}

void LRadditional::HandleStartDateChange()
{
    CountDays(ui->dateStart, kEndBeforeStart);
}

// Writes the number of days from the given date to the end date into the days field, or tells the
// user that the dates do not fit. In that second case the field keeps its former number.
void LRadditional::CountDays(const CusDateEdit* from, const char* message)
{
    // The start date field is null unless SetUpImpawn has made it.
    if (!from)
        return;
    // The first day counts, the last does not.
    if (from->date() < ui->dateEnd->date()) {
        // From the 1st to the 4th of a month gives 3 days. The strict comparison above means the
        // number written here is at least 1.
        ui->leDays->setText(QString::number(from->date().daysTo(ui->dateEnd->date())));
        return;
    }
    // A typed date completed by a press on OK or Cancel is not told here:
    // OK checks the dates itself, and a box in the middle of the press would
    // swallow the button's click.
    const QWidget* focused = QApplication::focusWidget();
    // When a field commits its date on losing the focus, Qt already reports the widget that gains
    // it, so a press on OK or Cancel shows up here as a child of the button frame.
    if (focused && focused->parentWidget() == ui->frame)
        return;
    ShowInfoBox(this, Text(message), Text(Form::kBoxTitle));
}
