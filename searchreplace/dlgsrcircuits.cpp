/*
 * Implements a window that offers replacement schemes for one circuit at a time and swaps the
 * circuit for the chosen one. SetHydroMod shows the circuit and filters the catalogue's schemes
 * into m_mapCandidates, the scroll bar picks one, and ApplyReplacement builds the new circuit and
 * copies the components over. Applied choices are kept as pairs of profiles, so that a similar
 * circuit later gets the same scheme preselected. Apply and next reach the page as messages
 * carrying an index into m_vecRecords. The criteria must be set before SetHydroMod, which puts
 * them to use.
 */
#include "searchreplace/dlgsrcircuits.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/controlprops.h"
#include "catalogue/valves.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "dialogs/proppages/dlgctrlproppage.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/module/hydromod.h"
#include "network_ui/schemes/patchwork.h"
#include "platform/messagepump.h"
#include "platform/ui/gridpictures.h"
#include "platform/ui/ssgrid.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "searchreplace/dlgsearchreplace.h"
#include "searchreplace/srcircuitcodes.h"
#include "selection/keldatabase.h"
#include "ui/ssheet.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

using namespace srcircuit;

namespace {

bool HasChildCircuits(const CDS_HydroMod* hm) { return hm && hm->GetChildren().GetCount() > 0; }

CTable* SchemeTable()
{
    CKelDatabase* db = GetpKELDB();
    return db ? dynamic_cast<CTable*>(db->Get(QStringLiteral("CIRCSCHEME_TAB")).MP) : nullptr;
}

// The root module of the circuit's network; the circuit itself at the top.
CDS_HydroMod* RootOf(CDS_HydroMod* hm)
{
    // Climbs through the owner tables until one is not a module; null in gives null out.
    while (hm)
        if (auto* up = dynamic_cast<CDS_HydroMod*>(hm->GetOwnerTable()))
            hm = up;
        else
            break;
    return hm;
}

} // namespace

// Records what the circuit is now, for use as the source side of a remembered choice. The reset
// drops values of earlier use, and a circuit without a scheme keeps that blank profile. Without a
// control valve the three valve flags stay at their defaults, although iCvType is filled.
void sCircuitProfile::InitFromHydroMod(const CDS_HydroMod* hm)
{
    *this = sCircuitProfile{};
    pScheme = hm ? hm->GetCircuitScheme() : nullptr;
    if (!pScheme)
        return;
    iBalType = BalType(*pScheme);
    iCircuitType = CategCircuitType(*pScheme);
    bBalType = bCircuitType = true;
    iCvType = CvType(*pScheme);
    if (const CDS_HydroMod::CCv* cv = hm->GetpCV()) {
        iWorkForCv = cv->IsKelCv() ? 1 : 0;
        iCtrlType = cv->GetCtrlType();
        bWorkForCv = bCtrlType = bCvType = true;
    }
}

// The b flags say which of the i values count, and a cleared flag leaves that property open. A
// profile with just bBalType set accepts any categorised scheme of the same BalType, whatever its
// valve.
bool sCircuitProfile::IsMatching(const CDS_HydroMod* hm) const
{
    const CDB_CircuitScheme* s = hm ? hm->GetCircuitScheme() : nullptr;
    if (!s || !s->GetSchemeCateg())
        return false;
    if ((bBalType && BalType(*s) != iBalType) || (bCircuitType && CategCircuitType(*s) != iCircuitType))
        return false;
    const CDS_HydroMod::CCv* cv = hm->GetpCV();
    // This check has to come before the valve comparisons, which dereference cv. A circuit without
    // a valve fails as soon as one valve property is asked for.
    if ((bWorkForCv || bCtrlType || bCvType) && !cv)
        return false;
    if (bWorkForCv && (cv->IsKelCv() ? 1 : 0) != iWorkForCv)
        return false;
    if (bCtrlType && cv->GetCtrlType() != iCtrlType)
        return false;
    return !bCvType || CvType(*s) == iCvType;
}

CDlgSearchAndReplaceCircuits::CDlgSearchAndReplaceCircuits(CDlgCtrlPropPage* page)
    : QDialog(page), m_pPage(page), m_pEditCircuit(new QLineEdit(this)), m_pEditCategory(new QLineEdit(this)),
      m_pFrameCurrent(new QFrame(this)), m_pFrameCandidate(new QFrame(this)), m_pScroll(new QScrollBar(Qt::Vertical, this)),
      m_pEditLog(new QTextEdit(this)), m_pBtnApply(new QPushButton(this)), m_pBtnApplyAll(new QPushButton(this)),
      m_pBtnNext(new QPushButton(this)), m_pBtnClose(new QPushButton(this))
{
    BuildControls();
}

CDlgSearchAndReplaceCircuits::~CDlgSearchAndReplaceCircuits()
{
    // The frames still exist at this point, as Qt deletes child widgets after this body has run.
    delete m_pSheetCurrent;
    delete m_pSheetCandidate;
}

void CDlgSearchAndReplaceCircuits::BuildControls()
{
    SetDlgCtrlID(m_pEditCircuit, IDC_EDIT_CIRCUIT);
    SetDlgCtrlID(m_pEditCategory, IDC_EDIT_CATEGORY);
    SetDlgCtrlID(m_pFrameCurrent, IDC_FRAME_CURRENT);
    SetDlgCtrlID(m_pFrameCandidate, IDC_FRAME_CANDIDATE);
    SetDlgCtrlID(m_pScroll, IDC_SCROLL);
    SetDlgCtrlID(m_pEditLog, IDC_LOG);
    SetDlgCtrlID(m_pBtnApply, IDC_APPLY);
    SetDlgCtrlID(m_pBtnApplyAll, IDC_APPLYALL);
    SetDlgCtrlID(m_pBtnNext, IDC_NEXT);
    SetDlgCtrlID(m_pBtnClose, IDC_CLOSE);
    // The names are shown, not edited: clicks do nothing and the cursor stays the arrow.
    for (QLineEdit* edit : {m_pEditCircuit, m_pEditCategory}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_pEditLog->setReadOnly(true);
    for (QFrame* frame : {m_pFrameCurrent, m_pFrameCandidate}) {
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setMinimumSize(300, 260);
    }
    m_pBtnNext->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_pEditCircuit, 0, 0);
    grid->addWidget(m_pEditCategory, 0, 1, 1, 2);
    grid->addWidget(m_pFrameCurrent, 1, 0);
    grid->addWidget(m_pFrameCandidate, 1, 1);
    grid->addWidget(m_pScroll, 1, 2);
    grid->addWidget(m_pEditLog, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {m_pBtnApply, m_pBtnApplyAll, m_pBtnNext, m_pBtnClose})
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 3);
    m_pEditLog->setMaximumHeight(90);

    // Listening to actionTriggered rather than valueChanged keeps the setValue call in
    // UpdateScrollBar from coming back through OnScroll.
    connect(m_pScroll, &QScrollBar::actionTriggered, this, &CDlgSearchAndReplaceCircuits::OnScroll);
    connect(m_pBtnApply, &QPushButton::clicked, this, [this] { OnApply(WM_USER_SRREPLACE); });
    connect(m_pBtnApplyAll, &QPushButton::clicked, this, [this] { OnApply(WM_USER_SRREPLACEALL); });
    connect(m_pBtnNext, &QPushButton::clicked, this, &CDlgSearchAndReplaceCircuits::OnNext);
    connect(m_pBtnClose, &QPushButton::clicked, this, &CDlgSearchAndReplaceCircuits::OnClose);
}

// The set-up waits for the first show, and the flag keeps later shows from repeating it.
void CDlgSearchAndReplaceCircuits::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_bInitDone)
        OnInitDialog();
}

bool CDlgSearchAndReplaceCircuits::OnInitDialog()
{
    // Set first, so that a SetHydroMod call made while the message below is handled draws at once
    // instead of just storing the circuit.
    m_bInitDone = true;
    setWindowTitle(SRText(23539));
    m_iCurrentCandidate = 0;
    m_pBtnApply->setText(SRText(23840));
    m_pBtnApplyAll->setText(SRText(23841));
    m_pBtnNext->setText(SRText(23838));
    m_pBtnClose->setText(SRText(21688));
    // The layout is forced to run now so that the frames have their real size, which
    // CreatePictureSheet reads for the sheet.
    layout()->activate();
    m_pSheetCurrent = CreatePictureSheet(m_pFrameCurrent);
    m_pSheetCandidate = CreatePictureSheet(m_pFrameCandidate);
    DrawCurrentCircuit();
    if (m_iX != 0 || m_iY != 0)
        move(m_iX, m_iY);
    SendWindowMessage(m_pPage, WM_USER_SRFINDNEXT, reinterpret_cast<quintptr>(m_pHM), 0);
    return true;
}

// Returns null when the grid cannot be created; the drawing methods test for that and still set
// the text fields.
CSSheet* CDlgSearchAndReplaceCircuits::CreatePictureSheet(QFrame* frame)
{
    auto* sheet = new CSSheet(frame);
    const QRect client = frame->contentsRect();
    if (sheet->Create(SS_WS_VISIBLE, client, frame, IDC_SHEET) != 1) {
        delete sheet;
        return nullptr; // that side stays empty
    }
    sheet->setGeometry(client);
    // Only the picture: no dragging, no headers, no scroll bars, no editing.
    SSSetBool(sheet, 29, false);
    SSSetBool(sheet, 10, false);
    SSSetBool(sheet, 11, false);
    SSSetBool(sheet, 20, false);
    SSSetTextTip(sheet, 2, 250, sheet->font(), 0xC4FFFF, 0);
    SSSetMaxRows(sheet, 1);
    SSSetMaxCols(sheet, 1);
    sheet->SetTextPattern(5);
    sheet->SetStaticText(1, 1, 1, 1, QString(), 0);
    SSSetColWidthInPixels(sheet, 1, client.width());
    SSSetRowHeight(sheet, 1, GridPixelsToRowUnits(client.height()));
    sheet->show();
    return sheet;
}

void CDlgSearchAndReplaceCircuits::ShowPicture(CSSheet* sheet, QFrame* frame, const QImage& image,
                                               const QString& fallback)
{
    if (!sheet)
        return;
    if (image.isNull()) {
        // No picture in the library for the scheme: its name and category in the frame.
        sheet->SetStaticText(1, 1, 1, 1, fallback, 0);
        return;
    }
    const QSize box = frame->contentsRect().size();
    // The picture is fitted without distortion: 600 by 300 in a box of 300 by 260 becomes 300 by
    // 150.
    const QImage fitted = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const qintptr source = GridRegisterPicture(QPixmap::fromImage(fitted));
    sheet->SetPictureCell(source, 1, 1, true, SS_PICTURE_BITMAP_STYLE);
    GridUnregisterPicture(source);
}

void CDlgSearchAndReplaceCircuits::DrawCurrentCircuit()
{
    if (!m_pHM)
        return;
    QString name = m_pHM->GetHMName();
    if (!m_pHM->GetDescription().isEmpty())
        name += QStringLiteral(" - ") + m_pHM->GetDescription();
    m_pEditCircuit->setText(name);
    if (!m_pSheetCurrent)
        return;
    QImage image;
    QString fallback;
    if (const CDB_CircuitScheme* s = m_pHM->GetCircuitScheme()) {
        CEnBitmapPatchWork picture(m_pLibrary);
        picture.BuildModuleScheme(*m_pHM);
        image = picture.GetImage();
        fallback = s->GetName() + u'\n' + s->GetSchCategName();
    }
    ShowPicture(m_pSheetCurrent, m_pFrameCurrent, image, fallback);
}

// Before the set-up just the pointer is kept, as the sheets do not exist yet. Later calls redraw
// the circuit and refill the candidates.
void CDlgSearchAndReplaceCircuits::SetHydroMod(CDS_HydroMod* hm)
{
    m_pHM = hm;
    if (!m_bInitDone)
        return;
    DrawCurrentCircuit();
    FillCandidateSchemes();
}

// The flags say which properties are asked for; for others AcceptScheme can fall back on the
// current circuit. Candidates already listed are not filtered again until the next SetHydroMod.
void CDlgSearchAndReplaceCircuits::SetCriteriaFlags(bool balType, bool circuitType, bool workForCv, bool ctrlType,
                                                    bool cvType)
{
    m_Requested.bBalType = balType;
    m_Requested.bCircuitType = circuitType;
    m_Requested.bWorkForCv = workForCv;
    m_Requested.bCtrlType = ctrlType;
    m_Requested.bCvType = cvType;
}

void CDlgSearchAndReplaceCircuits::SetCriteriaValues(int balType, int circuitType, int workForCv, int ctrlType,
                                                     int cvType)
{
    m_Requested.iBalType = balType;
    m_Requested.iCircuitType = circuitType;
    m_Requested.iWorkForCv = workForCv;
    m_Requested.iCtrlType = ctrlType;
    m_Requested.iCvType = cvType;
}

void CDlgSearchAndReplaceCircuits::DisableNextAndApplyAll()
{
    m_pBtnNext->setEnabled(false);
    m_pBtnApplyAll->setEnabled(false);
}

void CDlgSearchAndReplaceCircuits::DisableAllActions()
{
    DisableNextAndApplyAll();
    m_pBtnApply->setEnabled(false);
}

const sCircuitProfile* CDlgSearchAndReplaceCircuits::GetCandidate(int index) const
{
    const auto it = m_mapCandidates.find(index);
    return it == m_mapCandidates.end() ? nullptr : &it->second;
}

const sReplacementRecord* CDlgSearchAndReplaceCircuits::GetRecord(quintptr index) const
{
    return index < m_vecRecords.size() ? &m_vecRecords[index] : nullptr;
}

QString CDlgSearchAndReplaceCircuits::GetLog() const { return m_pEditLog->toPlainText(); }

void CDlgSearchAndReplaceCircuits::FillCandidateSchemes()
{
    // Cleared before the exits, so a circuit without a scheme or category does not keep the
    // candidates of the previous one.
    m_mapCandidates.clear();
    const CDB_CircuitScheme* current = m_pHM ? m_pHM->GetCircuitScheme() : nullptr;
    CTable* table = SchemeTable();
    if (!current || !current->GetSchemeCateg() || !table)
        return;
    const CDataIndex& index = table->GetChildren();
    for (int i = 0; i < index.GetCount(); ++i) {
        auto* s = dynamic_cast<CDB_CircuitScheme*>(index.At(i));
        // Each scheme starts from a fresh copy of the request, because AcceptScheme writes
        // properties of the current circuit into it, even for schemes it ends up rejecting.
        sCircuitProfile working = m_Requested;
        if (!s || !s->GetSchemeCateg() || !AcceptScheme(*s, working))
            continue;
        working.pScheme = s;
        // The size before the insertion is the key, so the keys run 0, 1, 2 without gaps and match
        // the scroll positions.
        m_mapCandidates.emplace(int(m_mapCandidates.size()), working);
    }
    const int remembered = FindRememberedCandidate();
    m_iCurrentCandidate = remembered > 0 ? remembered : 0;
    UpdateScrollBar();
    DrawCandidateScheme(m_iCurrentCandidate);
}

// Tests a scheme property by property: against the requested value if its flag is set, otherwise
// against the current circuit. In the second case the value is noted in working, which
// ApplyReplacement later reads as the target.
bool CDlgSearchAndReplaceCircuits::AcceptScheme(const CDB_CircuitScheme& s, sCircuitProfile& working) const
{
    const CDB_CircuitScheme& current = *m_pHM->GetCircuitScheme();
    if (HasChildCircuits(m_pHM) ? Use(s) == 2 : Use(s) == 0)
        return false;
    if (m_Requested.bBalType) {
        if (BalType(s) != m_Requested.iBalType)
            return false;
    } else {
        if (BalType(s) != BalType(current))
            return false;
        working.iBalType = BalType(current);
    }
    if (m_Requested.bCircuitType) {
        // Type 3 is tested through CvType being 0, not through the category's type. Without a
        // request, a circuit whose own CvType is 0 is treated alike and recorded as 3.
        if (m_Requested.iCircuitType == 3 ? CvType(s) != 0 : CategCircuitType(s) != m_Requested.iCircuitType)
            return false;
    } else if (CvType(current) == 0) {
        if (CvType(s) != 0)
            return false;
        working.iCircuitType = 3;
    } else {
        if (CategCircuitType(s) != CategCircuitType(current))
            return false;
        working.iCircuitType = CategCircuitType(current);
    }
    // A distribution circuit is asked for (or the type is left as it is): no valve to test.
    if (m_Requested.iCircuitType == 3)
        return true;
    return PassesControlTests(s, working);
}

bool CDlgSearchAndReplaceCircuits::PassesControlTests(const CDB_CircuitScheme& s, sCircuitProfile& working) const
{
    const CDB_CircuitScheme& current = *m_pHM->GetCircuitScheme();
    const CDS_HydroMod::CCv* cv = m_pHM->HasCv(false) ? m_pHM->GetpCV() : nullptr;
    if (m_Requested.bWorkForCv) {
        // A request of 0 needs a CvType of exactly 1; other requests accept any type but 0.
        if (CvType(s) == 0 || (m_Requested.iWorkForCv == 0 && CvType(s) != 1))
            return false;
    } else {
        // Without a request this records 1 or 0 from the current valve's IsKelCv, or 2 when the
        // circuit has no valve or the scheme's CvType is 0.
        working.iWorkForCv = cv && CvType(s) != 0 ? (cv->IsKelCv() ? 1 : 0) : 2;
    }
    if (m_Requested.bCvType) {
        if (CvType(s) != m_Requested.iCvType)
            return false;
    } else if (m_Requested.iWorkForCv == 1 && cv) {
        // Without a type request, an iWorkForCv of 1 holds the scheme to the CvType the circuit
        // has now.
        if (CvType(s) != CvType(current))
            return false;
        working.iCvType = CvType(current);
    }
    if (m_Requested.bCtrlType) {
        if (CvType(s) == 0)
            return false;
        // The catalogue search comes after the cheaper tests because it may read whole tables for
        // one scheme. It is skipped when iWorkForCv is 0.
        if (m_Requested.iWorkForCv != 0 && !CatalogueHasValveFor(s))
            return false;
    } else if (cv) {
        if (CvType(s) == 0)
            return false;
        working.iCtrlType = cv->GetCtrlType();
    }
    return true;
}

// Stops at the first selectable valve whose control type is compatible with the requested one.
// Without a database the answer is false, and PassesControlTests then rejects the scheme.
bool CDlgSearchAndReplaceCircuits::CatalogueHasValveFor(const CDB_CircuitScheme& s) const
{
    CKelDatabase* db = GetpKELDB();
    if (!db)
        return false;
    static const QStringList kPiTables = {QStringLiteral("PICTRLVALV_TAB")};
    static const QStringList kCvTables = {QStringLiteral("REGVALV_TAB"), QStringLiteral("BALCTRLVALV_TAB"),
                                          QStringLiteral("CTRLVALV_TAB"), QStringLiteral("TRVALV_TAB")};
    const int requested = m_Requested.iCtrlType;
    // Kind 2 is looked up in one table, other kinds in four. A name that gives no table is passed
    // over.
    for (const QString& name : CvKind(s) == 2 ? kPiTables : kCvTables) {
        auto* table = dynamic_cast<CTable*>(db->Get(name).MP);
        if (!table)
            continue;
        const CDataIndex& index = table->GetChildren();
        for (int i = 0; i < index.GetCount(); ++i) {
            const auto* valve = dynamic_cast<const CDB_RegulatingValve*>(index.At(i));
            if (!valve || !valve->IsSelectable())
                continue;
            const CDB_ControlProperties* props = valve->GetCtrlProp();
            if (props && props->IsCtrlTypeCompatible(requested, requested == 1))
                return true;
        }
    }
    return false;
}

void CDlgSearchAndReplaceCircuits::UpdateScrollBar()
{
    const int count = int(m_mapCandidates.size());
    // The range is set before the value, because Qt limits a value to the range in force. Four
    // candidates give 0 to 3; none gives 0 to 0 with the bar disabled and hidden.
    m_pScroll->setRange(0, std::max(0, count - 1));
    m_pScroll->setPageStep(1);
    m_pScroll->setValue(m_iCurrentCandidate);
    m_pScroll->setEnabled(count > 1);
    m_pScroll->setVisible(count > 1);
}

void CDlgSearchAndReplaceCircuits::DrawCandidateScheme(int index)
{
    if (index > int(m_mapCandidates.size()))
        return;
    // Reading an empty index gives it the default profile, so a circuit without candidates
    // holds one empty candidate.
    const sCircuitProfile& candidate = m_mapCandidates[index];
    CDB_CircuitScheme* s = candidate.pScheme;
    if (!s)
        return; // the right side keeps what it showed
    m_pEditCategory->setText(s->GetSchCategName());
    if (!m_pSheetCandidate)
        return;
    std::vector<CAnchorPt::eFunc> anchors;
    for (int i = 0; i < s->GetAnchorPtCount(); ++i)
        anchors.push_back(CAnchorPt::eFunc(s->GetAnchorPt(i)));
    CEnBitmapPatchWork picture(m_pLibrary);
    picture.Reset();
    picture.BuildCircuitScheme(*s, !HasChildCircuits(m_pHM), m_Requested.iCtrlType == 0 ? 1 : 0, &anchors,
                               m_pHM->GetLevel() > 0, m_pHM->GetReturnType());
    ShowPicture(m_pSheetCandidate, m_pFrameCandidate, picture.GetImage(), s->GetName() + u'\n' + s->GetSchCategName());
}

void CDlgSearchAndReplaceCircuits::OnScroll(int action)
{
    // The bar has already moved: the position before the step is the current candidate's.
    const int old = m_iCurrentCandidate;
    int pos = old;
    // Single and page steps both move by one candidate from the old position and stop at the ends:
    // with 5 candidates a step from 3 goes to 4, and another one stays there.
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd:
        pos = std::min(old + 1, m_pScroll->maximum());
        break;
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub:
        pos = std::max(old - 1, m_pScroll->minimum());
        break;
    case QAbstractSlider::SliderNoAction:
        return;
    default:
        pos = m_pScroll->sliderPosition();
        break;
    }
    // Qt takes the value from the slider position once this handler returns, so writing the
    // position here corrects the step it had made.
    m_pScroll->setSliderPosition(pos);
    if (pos < int(m_mapCandidates.size()) && pos != old) {
        m_iCurrentCandidate = pos;
        DrawCandidateScheme(pos);
    }
}

// Works in two stages: the first remembered choice whose source profile fits the circuit is taken,
// then the candidate that agrees with its target. The result is a key of m_mapCandidates, so 0 is
// a valid find and -1 means none.
int CDlgSearchAndReplaceCircuits::FindRememberedCandidate() const
{
    if (m_mapCandidates.empty() || m_mapChoices.empty())
        return -1;
    const sReplaceChoice* choice = nullptr;
    for (const auto& [key, c] : m_mapChoices)
        if (c.source.IsMatching(m_pHM)) {
            choice = &c;
            break;
        }
    if (!choice)
        return -1;
    const sCircuitProfile& t = choice->target;
    for (const auto& [index, c] : m_mapCandidates) {
        if (!c.pScheme || c.pScheme != t.pScheme || c.iCircuitType != t.iCircuitType)
            continue;
        // A property is compared if the candidate's flag for it is set. With bCtrlType cleared, a
        // remembered iCtrlType of 1 does not rule out a candidate holding 0. Scheme and circuit
        // type, tested above, have to agree in any case.
        if ((c.bBalType && c.iBalType != t.iBalType) || (c.bWorkForCv && c.iWorkForCv != t.iWorkForCv) ||
            (c.bCtrlType && c.iCtrlType != t.iCtrlType) || (c.bCvType && c.iCvType != t.iCvType))
            continue;
        return index;
    }
    return -1;
}

// A kind of circuit that already has a choice gets the new target in its place, so the latest
// choice wins.
void CDlgSearchAndReplaceCircuits::Remember(const sCircuitProfile& target)
{
    for (auto& [key, c] : m_mapChoices)
        if (c.source.IsMatching(m_pHM)) {
            c.target = target;
            return;
        }
    sReplaceChoice choice;
    // The source profile must be taken while m_pHM is still the old circuit, which is why
    // ApplyReplacement calls this before swapping the pointer.
    choice.source.InitFromHydroMod(m_pHM);
    choice.target = target;
    const int key = int(m_mapChoices.size());
    m_mapChoices.emplace(key, choice);
}

bool CDlgSearchAndReplaceCircuits::ApplyReplacement()
{
    if (!m_pHM)
        return false;
    const sCircuitProfile target = m_mapCandidates[m_iCurrentCandidate];
    Remember(target);
    CTable* owner = m_pHM->GetOwnerTable();
    auto* project = dynamic_cast<CKelDatastruct*>(m_pHM->GetDB());
    if (!target.pScheme || !owner || !project)
        return false;
    auto* created = dynamic_cast<CDS_HydroMod*>(project->CreateHMForScheme(
        owner, target.pScheme, target.iCtrlType, target.iWorkForCv == 1, !HasChildCircuits(m_pHM), m_pHM->GetReturnType()));
    if (!created)
        return false;
    project->CopyHMComponents(m_pHM, created);
    // From here on the window stands for the new circuit, so a caller that needs the old ID has to
    // read it before the call.
    m_pHM = created;
    if (CDS_HydroMod* root = RootOf(created))
        m_setTouchedRoots.insert(root->GetID());
    if (CDS_HydroMod::CDpC* dpc = created->GetpDpC(); dpc && MvLoc(*target.pScheme) == 1) {
        dpc->SetMvLoc(1);
        dpc->SetMvLocLocked(true);
    }
    QString line;
    FormatString1(line, SRText(23560), created->GetHMName());
    AppendLog(line);
    created->OnComponentChanged(eceResize);
    platform::PumpMessages();
    return true;
}

void CDlgSearchAndReplaceCircuits::AppendLog(const QString& line)
{
    const QString text = m_pEditLog->toPlainText();
    m_pEditLog->setPlainText(text.isEmpty() ? line : text + u'\n' + line);
    if (QScrollBar* bar = m_pEditLog->verticalScrollBar())
        bar->setValue(bar->maximum());
    // Painted at once, because ApplyReplacement goes straight on to OnComponentChanged without
    // first returning to the event loop.
    m_pEditLog->repaint();
}

// Returns an index, not a pointer, because the vector may move its records when it grows. Both IDs
// are the same when nothing was replaced, as after OnNext.
quintptr CDlgSearchAndReplaceCircuits::NoteRecord(const QString& oldID)
{
    m_vecRecords.push_back({oldID, m_pHM ? m_pHM->GetID() : oldID});
    return m_vecRecords.size() - 1;
}

void CDlgSearchAndReplaceCircuits::OnApply(quint32 message)
{
    // The old ID is read first: ApplyReplacement puts the new circuit into m_pHM, and NoteRecord
    // then takes the new ID from there.
    const QString noted = m_pHM ? m_pHM->GetID() : QString();
    ApplyReplacement();
    SendWindowMessage(m_pPage, message, NoteRecord(noted), 0);
}

void CDlgSearchAndReplaceCircuits::ApplyIfRemembered()
{
    if (FindRememberedCandidate() == -1)
        return;
    const QString noted = m_pHM ? m_pHM->GetID() : QString();
    ApplyReplacement();
    // Posted: the chain of automatic replacements runs through the message loop.
    PostWindowMessage(m_pPage, WM_USER_SRREPLACEALL, NoteRecord(noted), 0);
}

void CDlgSearchAndReplaceCircuits::OnNext()
{
    SendWindowMessage(m_pPage, WM_USER_SRFINDNEXT, NoteRecord(m_pHM ? m_pHM->GetID() : QString()), 0);
}

void CDlgSearchAndReplaceCircuits::OnClose()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Every network a replacement changed, each once (not only the one of the circuit shown last).
    m_iComputed = 0;
    // The roots are kept as IDs and looked up again here, so one that can no longer be found is
    // skipped and not counted.
    for (const QString& ID : m_setTouchedRoots)
        if (CDS_HydroMod* root = ModuleByID(ID)) {
            root->ComputeAll();
            ++m_iComputed;
        }
    QApplication::restoreOverrideCursor();
    SendWindowMessage(m_pPage, WM_USER_SRCLOSED, 0, 0);
    done(QDialog::Rejected);
}
