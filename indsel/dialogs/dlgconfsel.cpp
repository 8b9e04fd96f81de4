#include "indsel/dialogs/dlgconfsel.h"

#include "app/lefttabselmanager.h"
#include "app/quorraapp.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "indsel/dialogs/dlgselectionbase.h"
#include "network/hub/hmhub.h"
#include "network/hub/hubpicture.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/dsactuator.h"
#include "project/selectedinfos.h"
#include "project/ssel.h"
#include "project/sselctrl.h"
#include "project/sseldpc.h"
#include "project/sselpmaint.h"
#include "project/sselradset.h"
#include "project/techparam.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/extlistctrl.h"
#include "ui/imagelist.h"
#include "ui/listfill.h"
#include "ui/numedit.h"
#include "ui/xgroupbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace confseltext {
constexpr int kCaption = 21725;
constexpr int kGroupInfo = 21729;
constexpr int kFirstRef = 21730;
constexpr int kSecondRef = 21731;
constexpr int kQuantity = 21732;
constexpr int kGroupRemark = 21733;
constexpr int kGlossaryLabel = 21734;
constexpr int kPrice = 22731;
constexpr int kOK = 21932;
constexpr int kCancel = 21933;
constexpr int kNotValid = 21468;
constexpr int kRemarkEmpty = 21558;
constexpr int kEntryExists = 21559;
constexpr int kRemoveItem = 21550;
constexpr int kNotSaved = 21687;
} // namespace confseltext

namespace {

CDlgConfSel::ShownHook& ConfSelShownHook()
{
    static CDlgConfSel::ShownHook hook;
    return hook;
}

// Template coordinates in dialog units of the 8-point face: 4 horizontal and 8 vertical units
// are one average character, 6 x 13 pixels.
QRect ConfSelDlu(int x, int y, int w, int h) { return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8); }

QLabel* ConfSelLabel(QWidget* parent, const QRect& r)
{
    auto* l = new QLabel(parent);
    l->setGeometry(r);
    return l;
}

} // namespace

CDlgConfSel::CDlgConfSel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgConfSel"));
    BuildControls();
}

CDlgConfSel::~CDlgConfSel() = default;

void CDlgConfSel::BuildControls()
{
    setFixedSize(ConfSelDlu(0, 0, 406, 272).size());
    m_pList = new CExtListCtrl(this);
    m_pList->setGeometry(ConfSelDlu(7, 7, 222, 156));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pPictureFrame = new QLabel(this);
    m_pPictureFrame->setGeometry(ConfSelDlu(236, 7, 163, 156));
    m_pPictureFrame->setAlignment(Qt::AlignCenter);
    m_pPictureFrame->setFrameShape(QFrame::Box);

    BuildInfoGroup();
    BuildRemarkGroup();
    m_pButtonOK = new QPushButton(this);
    m_pButtonOK->setGeometry(ConfSelDlu(295, 252, 50, 14));
    m_pButtonOK->setDefault(true);
    m_pButtonCancel = new QPushButton(this);
    m_pButtonCancel->setGeometry(ConfSelDlu(349, 252, 50, 14));
    m_pButtonCancel->setAutoDefault(false);

    const std::pair<QObject*, int> ids[] = {
        {m_pList, IDC_LIST},           {m_pPictureFrame, IDC_PICTURE},       {m_pEditRef1, IDC_EDITREF1},
        {m_pEditRef2, IDC_EDITREF2},   {m_pEditQuantity, IDC_EDITQUANTITY}, {m_pEditPrice, IDC_EDITPRICE},
        {m_pEditRemark, IDC_EDITREMARK}, {m_pComboGlossary, IDC_COMBOGLOSSARY}, {m_pButtonAdd, IDC_BUTTONADDGLOSSARY},
        {m_pButtonDelete, IDC_BUTTONDELGLOSSARY}, {m_pButtonOK, IDOK}, {m_pButtonCancel, IDCANCEL}};
    for (auto [control, id] : ids)
        SetDlgCtrlID(control, id);

    ConnectControls();
}

void CDlgConfSel::ConnectControls()
{
    connect(m_pComboGlossary, qOverload<int>(&QComboBox::activated), this, [this] { OnCbnSelChangeGlossary(); });
    connect(m_pComboGlossary->lineEdit(), &QLineEdit::textEdited, this, [this] { OnCbnEditChangeGlossary(); });
    connect(m_pEditRemark, &QPlainTextEdit::textChanged, this, [this] { OnEnChangeRemark(); });
    connect(m_pEditQuantity, &QLineEdit::textChanged, this, [this] {
        if (!m_bRewriting)
            OnEnChangeQuantity();
    });
    connect(m_pEditPrice, &QLineEdit::textEdited, this, [this] { m_bPriceEdited = true; });
    connect(m_pButtonAdd, &QToolButton::clicked, this, [this] { OnBnClickedAddGlossary(); });
    connect(m_pButtonDelete, &QToolButton::clicked, this, [this] { OnBnClickedDeleteGlossary(); });
    connect(m_pButtonOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDlgConfSel::BuildInfoGroup()
{
    m_pGroupInfo = new CXGroupBox(this, IDC_GROUPINFO);
    m_pGroupInfo->setGeometry(ConfSelDlu(7, 168, 190, 78));
    m_pStaticRef1 = ConfSelLabel(m_pGroupInfo, ConfSelDlu(6, 14, 76, 10));
    m_pEditRef1 = new QLineEdit(m_pGroupInfo);
    m_pEditRef1->setGeometry(ConfSelDlu(84, 12, 100, 12));
    m_pStaticRef2 = ConfSelLabel(m_pGroupInfo, ConfSelDlu(6, 30, 76, 10));
    m_pEditRef2 = new QLineEdit(m_pGroupInfo);
    m_pEditRef2->setGeometry(ConfSelDlu(84, 28, 100, 12));
    m_pStaticQuantity = ConfSelLabel(m_pGroupInfo, ConfSelDlu(6, 46, 76, 10));
    m_pEditQuantity = new QLineEdit(m_pGroupInfo);
    m_pEditQuantity->setGeometry(ConfSelDlu(84, 44, 40, 12));
    m_pStaticPrice = ConfSelLabel(m_pGroupInfo, ConfSelDlu(6, 62, 76, 10));
    m_pEditPrice = new CNumEdit(m_pGroupInfo);
    m_pEditPrice->setGeometry(ConfSelDlu(84, 60, 56, 12));
    m_pStaticCurrency = ConfSelLabel(m_pGroupInfo, ConfSelDlu(144, 62, 40, 10));
    m_pStaticCurrency->setText(QStringLiteral("EUR"));
    for (QWidget* w : {static_cast<QWidget*>(m_pStaticPrice), static_cast<QWidget*>(m_pEditPrice),
                       static_cast<QWidget*>(m_pStaticCurrency)})
        w->hide();
}

void CDlgConfSel::BuildRemarkGroup()
{
    m_pGroupRemark = new CXGroupBox(this, IDC_GROUPREMARK);
    m_pGroupRemark->setGeometry(ConfSelDlu(203, 168, 196, 78));
    m_pEditRemark = new QPlainTextEdit(m_pGroupRemark);
    // Tab goes on to OK, as in any dialog's edit; a remark has no use for tab characters.
    m_pEditRemark->setTabChangesFocus(true);
    m_pEditRemark->setGeometry(ConfSelDlu(6, 12, 184, 34));
    m_pEditRemark->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pStaticGlossary = ConfSelLabel(m_pGroupRemark, ConfSelDlu(6, 50, 150, 10));
    m_pComboGlossary = new CExtComboBox(m_pGroupRemark);
    m_pComboGlossary->setGeometry(ConfSelDlu(6, 60, 140, 12));
    m_pComboGlossary->setEditable(true);
    m_pComboGlossary->setInsertPolicy(QComboBox::NoInsert);
    m_pButtonAdd = new QToolButton(m_pGroupRemark);
    m_pButtonAdd->setGeometry(ConfSelDlu(152, 59, 16, 14));
    m_pButtonDelete = new QToolButton(m_pGroupRemark);
    m_pButtonDelete->setGeometry(ConfSelDlu(172, 59, 16, 14));
}

// ---- Attaching ----------------------------------------------------------------------------

void CDlgConfSel::AttachDatabases()
{
    m_pProductDB = GetpKELDB();
    m_pProjectDB = GetProjectDatabase();
    m_pUserDB = GetUserDatabase();
}

#define TV_CONFSEL_ATTACH(Op, Class, member, kind)                                                          \
    void CDlgConfSel::Op(Class* record)                                                                     \
    {                                                                                                       \
        member = record;                                                                                    \
        if (record) {                                                                                       \
            AttachDatabases();                                                                              \
            m_iKind = kind;                                                                                 \
        }                                                                                                   \
    }
TV_CONFSEL_ATTACH(SetAccessory, CDS_Accessory, m_pAccessory, kAccessory)
TV_CONFSEL_ATTACH(SetActuator, CDS_Actuator, m_pActuator, kActuator)
TV_CONFSEL_ATTACH(SetSSelBCv, CDS_SSelBCv, m_pSSelBCv, kSSelBCv)
TV_CONFSEL_ATTACH(SetSSelBv, CDS_SSelBv, m_pSSelBv, kSSelBv)
TV_CONFSEL_ATTACH(SetSSelCv, CDS_SSelCv, m_pSSelCv, kSSelCv)
TV_CONFSEL_ATTACH(SetSSelDpC, CDS_SSelDpC, m_pSSelDpC, kSSelDpC)
TV_CONFSEL_ATTACH(SetSSelPICv, CDS_SSelPICv, m_pSSelPICv, kSSelPICv)
TV_CONFSEL_ATTACH(SetHub, CDS_HmHub, m_pHub, kHub)
TV_CONFSEL_ATTACH(SetSSelRadSet, CDS_SSelRadSet, m_pSSelRadSet, kSSelRadSet)
TV_CONFSEL_ATTACH(SetSSelAirVentSeparator, CDS_SSelAirVentSeparator, m_pSSelAirVentSeparator, kSSelAirVentSeparator)
TV_CONFSEL_ATTACH(SetSSelPMaint, CDS_SSelPMaint, m_pSSelPMaint, kSSelPMaint)
TV_CONFSEL_ATTACH(SetSSelDpCBCV, CDS_SSelDpCBCV, m_pSSelDpCBCV, kSSelDpCBCV)
TV_CONFSEL_ATTACH(SetSSelSv, CDS_SSelSv, m_pSSelSv, kSSelSv)
#undef TV_CONFSEL_ATTACH

void CDlgConfSel::SetSelection(CData* record)
{
    // Most derived classes first: a PICV or a radiator set is also a control-valve or plain
    // selection.
    if (auto* p = dynamic_cast<CDS_SSelPICv*>(record))
        SetSSelPICv(p);
    else if (auto* p = dynamic_cast<CDS_SSelRadSet*>(record))
        SetSSelRadSet(p);
    else if (auto* p = dynamic_cast<CDS_SSelCv*>(record))
        SetSSelCv(p);
    else if (auto* p = dynamic_cast<CDS_SSelBCv*>(record))
        SetSSelBCv(p);
    else if (auto* p = dynamic_cast<CDS_SSelDpC*>(record))
        SetSSelDpC(p);
    else if (auto* p = dynamic_cast<CDS_SSelBv*>(record))
        SetSSelBv(p);
    else if (auto* p = dynamic_cast<CDS_Actuator*>(record))
        SetActuator(p);
    else if (auto* p = dynamic_cast<CDS_Accessory*>(record))
        SetAccessory(p);
    else if (auto* p = dynamic_cast<CDS_SSelAirVentSeparator*>(record))
        SetSSelAirVentSeparator(p);
    else if (auto* p = dynamic_cast<CDS_SSelPMaint*>(record))
        SetSSelPMaint(p);
    else if (auto* p = dynamic_cast<CDS_SSelDpCBCV*>(record))
        SetSSelDpCBCV(p);
    else if (auto* p = dynamic_cast<CDS_SSelSv*>(record))
        SetSSelSv(p);
}

CData* CDlgConfSel::GetRecord() const
{
    switch (m_iKind) {
    case kAccessory: return m_pAccessory;
    case kActuator: return m_pActuator;
    case kSSelBCv: return m_pSSelBCv;
    case kSSelBv: return m_pSSelBv;
    case kSSelCv: return m_pSSelCv;
    case kSSelDpC: return m_pSSelDpC;
    case kSSelPICv: return m_pSSelPICv;
    case kHub: return m_pHub;
    case kSSelRadSet: return m_pSSelRadSet;
    case kSSelAirVentSeparator: return m_pSSelAirVentSeparator;
    case kSSelPMaint: return m_pSSelPMaint;
    case kSSelDpCBCV: return m_pSSelDpCBCV;
    case kSSelSv: return m_pSSelSv;
    default: return nullptr;
    }
}

// ---- Opening ------------------------------------------------------------------------------

int CDlgConfSel::DoModal()
{
    if (!OnInitDialog())
        return IDCANCEL;
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

CDlgConfSel::ShownHook CDlgConfSel::SetShownHook(ShownHook hook)
{
    ShownHook previous = std::move(ConfSelShownHook());
    ConfSelShownHook() = std::move(hook);
    return previous;
}

void CDlgConfSel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (ConfSelShownHook())
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && ConfSelShownHook())
                ConfSelShownHook()(*this);
        });
}

QString CDlgConfSel::CurrencyText() const
{
    const CDS_TechnicalParameter* tech = m_pProjectDB ? CKelDatastruct::GetpTechParams(m_pProjectDB) : nullptr;
    const QString ID = tech ? tech->GetCurrencyID() : QString();
    if (!ID.isEmpty() && m_pProductDB)
        if (auto* text = dynamic_cast<const CDB_String*>(m_pProductDB->Get(ID).MP))
            return text->GetStoredText();
    return QStringLiteral("EUR");
}

bool CDlgConfSel::OnInitDialog()
{
    using namespace confseltext;
    const CAppServices& app = AppServices();
    setWindowTitle(app.LoadLocalizedString(kCaption));
    m_pGroupInfo->SetText(kGroupInfo);
    m_pStaticRef1->setText(app.LoadLocalizedString(kFirstRef));
    m_pStaticRef2->setText(app.LoadLocalizedString(kSecondRef));
    m_pStaticQuantity->setText(app.LoadLocalizedString(kQuantity));
    m_pGroupRemark->SetText(kGroupRemark);
    m_pStaticGlossary->setText(app.LoadLocalizedString(kGlossaryLabel));
    m_pStaticPrice->setText(app.LoadLocalizedString(kPrice));
    m_pButtonOK->setText(app.LoadLocalizedString(kOK));
    m_pButtonCancel->setText(app.LoadLocalizedString(kCancel));
    m_pStaticCurrency->setText(CurrencyText());
    if (const CImageList* buttons = SharedImageList(0)) {
        m_pButtonAdd->setIcon(buttons->GetIcon(7));
        m_pButtonDelete->setIcon(buttons->GetIcon(28));
    }
    if (const CImageList* groups = SharedImageList(3)) {
        m_pGroupInfo->SetImageListIcon(groups, 16);
        m_pGroupRemark->SetImageListIcon(groups, 14);
    }
    m_pComboGlossary->lineEdit()->setMaxLength(kMaxGlossaryName);
    m_pEditRef1->setMaxLength(kMaxReference);
    m_pEditRef2->setMaxLength(kMaxReference);
    m_iQuantity = 1;
    RewriteQuantity(1);
    FillGlossaryCombo(true, QString());
    FillSummary();
    m_bPriceEdited = false;
    update();
    return true;
}

// ---- Glossary -----------------------------------------------------------------------------

CDataBase* CDlgConfSel::GlossaryTable() const { return m_pUserDB ? m_pUserDB : GetUserDatabase(); }

namespace {
CTable* ConfSelGlossary(CDataBase* db)
{
    return db ? dynamic_cast<CTable*>(db->Get(QStringLiteral("GLOSSARY_TAB")).MP) : nullptr;
}
} // namespace

CData* CDlgConfSel::FindGlossaryByName(const QString& name) const
{
    if (CTable* table = ConfSelGlossary(GlossaryTable()))
        for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext())
            if (auto* entry = dynamic_cast<CDB_DblString*>(p.MP); entry && entry->GetFirstText() == name)
                return entry;
    return nullptr;
}

CData* CDlgConfSel::FindGlossaryByText(const QString& text) const
{
    if (CTable* table = ConfSelGlossary(GlossaryTable()))
        for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext())
            if (auto* entry = dynamic_cast<CDB_DblString*>(p.MP); entry && entry->GetSecondText() == text)
                return entry;
    return nullptr;
}

void CDlgConfSel::FillGlossaryCombo(bool clearRemark, const QString& selectName)
{
    m_bGlossaryNameTyped = false;
    m_pComboGlossary->clear();
    m_pComboGlossary->lineEdit()->setMaxLength(kMaxGlossaryName);
    if (clearRemark)
        m_pEditRemark->clear();
    QList<CDB_DblString*> entries;
    if (CTable* table = ConfSelGlossary(GlossaryTable()))
        for (IDPTR p = table->GetFirst(); p.MP; p = table->GetNext())
            if (auto* entry = dynamic_cast<CDB_DblString*>(p.MP))
                entries.append(entry);
    // The combo is sorted by name.
    std::stable_sort(entries.begin(), entries.end(), [](const CDB_DblString* a, const CDB_DblString* b) {
        return QString::localeAwareCompare(a->GetFirstText(), b->GetFirstText()) < 0;
    });
    for (CDB_DblString* entry : entries)
        m_pComboGlossary->addItem(entry->GetFirstText(), QVariant::fromValue(static_cast<void*>(entry)));
    m_pComboGlossary->setCurrentIndex(-1);
    m_pComboGlossary->setEditText(QString());
    if (selectName.isEmpty())
        return;
    const int index = m_pComboGlossary->findText(selectName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return;
    m_pComboGlossary->setCurrentIndex(index);
    if (auto* entry = static_cast<CDB_DblString*>(GetItemData(m_pComboGlossary, index)))
        m_pEditRemark->setPlainText(entry->GetSecondText());
}

void CDlgConfSel::OnCbnSelChangeGlossary()
{
    m_bGlossaryNameTyped = false;
    const int index = m_pComboGlossary->currentIndex();
    if (m_pComboGlossary->count() == 0 || index < 0)
        return;
    if (auto* entry = static_cast<CDB_DblString*>(GetItemData(m_pComboGlossary, index)))
        m_pEditRemark->setPlainText(entry->GetSecondText());
}

void CDlgConfSel::OnCbnEditChangeGlossary() { m_bGlossaryNameTyped = true; }

void CDlgConfSel::OnEnChangeRemark()
{
    // The edit has no length limit of its own: cut what goes beyond it, caret at the end.
    if (const QString text = m_pEditRemark->toPlainText(); text.size() > kMaxRemark) {
        QSignalBlocker block(m_pEditRemark);
        m_pEditRemark->setPlainText(text.left(kMaxRemark));
        m_pEditRemark->moveCursor(QTextCursor::End);
    }
    const int index = m_pComboGlossary->currentIndex();
    if (m_pComboGlossary->currentText().isEmpty() || m_bGlossaryNameTyped || index < 0)
        return;
    auto* entry = static_cast<CDB_DblString*>(GetItemData(m_pComboGlossary, index));
    if (entry && entry->GetSecondText() != m_pEditRemark->toPlainText()) {
        m_pComboGlossary->setCurrentIndex(-1);
        m_pComboGlossary->setEditText(QString());
    }
}

int CDlgConfSel::MessageWithArg(int textId, const QString& arg, int type) const
{
    if (QORApp)
        return QORApp->MessageBoxById(textId, arg, type);
    return AppServices().MessageBoxById(textId, type);
}

void CDlgConfSel::OnBnClickedAddGlossary()
{
    using namespace confseltext;
    const QString name = m_pComboGlossary->currentText();
    if (!m_bGlossaryNameTyped || name.isEmpty())
        return;
    const QString remark = m_pEditRemark->toPlainText();
    if (remark.isEmpty()) {
        AppServices().MessageBoxById(kRemarkEmpty, MB_OK);
        m_pComboGlossary->setEditText(QString());
        return;
    }
    if (auto* existing = static_cast<CDB_DblString*>(FindGlossaryByName(name))) {
        if (existing->GetSecondText() != remark) {
            MessageWithArg(kEntryExists, name, MB_OK | MB_ICONWARNING);
            m_pComboGlossary->setEditText(QString());
            m_pComboGlossary->setFocus();
        }
        return;
    }
    CDataBase* db = GlossaryTable();
    CTable* table = ConfSelGlossary(db);
    IDPTR ref;
    if (!table || !db->CreateObject(ref, QStringLiteral("CDB_DblString")))
        return;
    auto* entry = dynamic_cast<CDB_DblString*>(ref.MP);
    if (!entry) {
        db->DeleteObject(ref, true);
        return;
    }
    entry->SetFirstText(name);
    entry->SetSecondText(remark);
    table->Insert(ref);
    db->Modified();
    FillGlossaryCombo(true, entry->GetFirstText());
}

void CDlgConfSel::OnBnClickedDeleteGlossary()
{
    const QString name = m_pComboGlossary->currentText();
    if (name.isEmpty())
        return;
    if (MessageWithArg(confseltext::kRemoveItem, name, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int index = m_pComboGlossary->currentIndex();
    // A typed name that no entry was chosen for deletes nothing.
    auto* entry
        = index >= 0 && !m_bGlossaryNameTyped ? static_cast<CData*>(GetItemData(m_pComboGlossary, index)) : nullptr;
    CDataBase* db = GlossaryTable();
    if (entry && db) {
        if (CTable* table = ConfSelGlossary(db))
            table->Remove(entry->GetIDPtr());
        IDPTR ref = entry->GetIDPtr();
        db->DeleteObject(ref, true);
        db->Modified();
    }
    FillGlossaryCombo(false, QString());
}

void CDlgConfSel::SelectGlossaryByText(const QString& text)
{
    if (auto* entry = static_cast<CDB_DblString*>(FindGlossaryByText(text)))
        FillGlossaryCombo(true, entry->GetFirstText());
    else
        m_pEditRemark->setPlainText(text);
}

// ---- Quantity -----------------------------------------------------------------------------

void CDlgConfSel::RewriteQuantity(int value)
{
    m_bRewriting = true;
    m_pEditQuantity->setText(QString::number(uint(value)));
    m_pEditQuantity->selectAll();
    m_bRewriting = false;
}

void CDlgConfSel::OnEnChangeQuantity()
{
    qint32 value = 0;
    switch (ReadLongWnd(m_pEditQuantity, value)) {
    case 0:
        m_iQuantity = 1;
        RewriteQuantity(1);
        return;
    case 1:
        AppServices().MessageBoxById(confseltext::kNotValid, MB_OK);
        m_iQuantity = 1;
        RewriteQuantity(1);
        return;
    default:
        break;
    }
    // A negative count is refused like a typing error; only too many clamps to the maximum.
    if (value < 0 || value > kMaxQuantity) {
        AppServices().MessageBoxById(confseltext::kNotValid, MB_OK);
        m_iQuantity = value < 0 ? 1 : kMaxQuantity;
        RewriteQuantity(m_iQuantity);
        return;
    }
    m_iQuantity = value;
}

// ---- Reading and writing ------------------------------------------------------------------

void CDlgConfSel::ReadSelectedInfos(const CSelectedInfos* infos)
{
    if (!infos)
        return;
    m_pEditRef1->setText(infos->GetReference(0));
    m_pEditRef2->setText(infos->GetReference(1));
    m_iQuantity = std::max(1, infos->GetQuantity());
    RewriteQuantity(m_iQuantity);
    m_pEditRemark->setPlainText(infos->GetRemark());
}

void CDlgConfSel::WriteSelectedInfos(CSelectedInfos* infos)
{
    if (!infos)
        return;
    infos->SetReference(0, m_pEditRef1->text().left(kMaxReference + 1));
    infos->SetReference(1, m_pEditRef2->text().left(kMaxReference + 1));
    infos->SetQuantity(std::max(1, m_iQuantity));
    infos->SetRemark(m_pEditRemark->toPlainText().left(kMaxRemark + 1));
}

namespace {
CSelectedInfos* ConfSelInfosOf(CData* record)
{
    return record ? dynamic_cast<CSelectedInfos*>(record->GetpSelectedInfos()) : nullptr;
}
} // namespace

// ---- Confirming ---------------------------------------------------------------------------

void CDlgConfSel::OnOK()
{
    if (m_bGlossaryNameTyped
        && MessageWithArg(confseltext::kNotSaved, m_pComboGlossary->currentText(), MB_YESNO | MB_ICONWARNING) == IDYES)
        OnBnClickedAddGlossary();
    if (m_iKind == kHub)
        StoreHub();
    else if (m_iKind != kNone)
        WriteSelectedInfos(ConfSelInfosOf(GetRecord()));
    if (CDataBase* project = m_pProjectDB ? m_pProjectDB : GetProjectDatabase())
        project->Modified();
    accept();
    if (CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager())
        if (auto* helper = dynamic_cast<CDlgSelectionTabHelper*>(tab->GetCurrentSelDialog()))
            helper->FocusControl(CDlgSelectionTabHelper::FocusForward | CDlgSelectionTabHelper::FocusEdits);
}

void CDlgConfSel::StoreHub()
{
    CSelectedInfos* infos = m_pHub ? m_pHub->GetSelectedInfos() : nullptr;
    if (!m_pHub)
        return;
    if (infos) {
        infos->SetReference(0, m_pEditRef1->text());
        infos->SetReference(1, m_pEditRef2->text());
        infos->SetQuantity(m_iQuantity);
        infos->SetRemark(m_pEditRemark->toPlainText().left(kMaxRemark + 1));
        if (const CWaterChar* wc = m_pHub->GetpWC())
            infos->GetWC().Copy(*wc);
        // The price goes through the edit only when the user changed it there: its display
        // form would round the stored value.
        if (m_bPriceEdited && m_pEditPrice->isVisible()) {
            double price = 0;
            infos->SetPrice(ReadDoubleWnd(m_pEditPrice, price) == 2 ? price : 0.0);
        }
    }
    CHubPicture picture;
    if (infos && !infos->GetLinkedHubIDPtr().ID.isEmpty()) {
        picture.FindHub(infos->GetLinkedHubIDPtr().ID);
        if (CDS_HmHub* linked = picture.GetHub())
            picture.DeleteHub(linked->GetIDPtr());
    }
    if (infos)
        infos->ResetLinkedHubIDPtr();
    picture.FindHub(m_pHub->GetID());
    // The hub selection goes on with a fresh temporary hub like the stored one; a hub that was
    // not the temporary one leaves the temporary table as it is.
    if (picture.MoveToSelected())
        picture.CopyHubToTable(QStringLiteral("TMPHUB_TAB"));
}
