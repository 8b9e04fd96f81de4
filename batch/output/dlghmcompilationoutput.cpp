/*
 * Turns messages into grid rows, counts them by kind and filters them by kind. The facade and the
 * sink each fill a CHMMessage of their own and end in AddMessageRow, which writes the row and
 * raises the count. The filters compare a row's icon bitmap, so the toggles need no separate kind
 * column. Rows hold modules as numbers handed out by ModuleRef, and ClearData drops those numbers
 * together with the counts. OnInitDialog has to run before messages are added, because it creates
 * the grid, its columns and the filters.
 */
#include "batch/output/dlghmcompilationoutput.h"

#include "app/hmcalcmoduleedit.h"
#include "app/lefttabproject.h"
#include "app/mainframe.h"
#include "app/toolsdockablepane.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "project/hydromodbase.h"

using namespace DlgOutputHelper;

namespace {

constexpr int kIdsClear = 23653;
// The toggles' texts ("%1 Errors", "%1 Warnings", "%1 Infos") by kind 1..3.
constexpr int kIdsCountTexts[3] = {23651, 23652, 23659};
// The network calculation sheet is right view 5.
constexpr int kNetworkSheetView = 5;

// The title kind 4 and the reset value -1 both fall outside, so such rows are neither counted nor
// looked up in kIdsCountTexts.
bool IsCountedKind(int kind)
{
    return kind >= CDlgHMCompilationOutput::MK_ERROR && kind <= CDlgHMCompilationOutput::MK_INFO;
}

// The kind must be 1 to 3, since it indexes the table directly: kind 2 reads entry 1, text 23652,
// and a count of "7" takes the place of its "%1".
QString CountText(int kind, const QString& count)
{
    QString text;
    FormatStringById1(text, kIdsCountTexts[kind - 1], count);
    return text;
}

// Kind, width, then the flags stretch, visible, mouse events, row highlight (no block or row
// selection, paste, copy or editing in this list).
CColumnDef HMColumn(qint32 kind, double width, bool stretch, bool visible, bool mouse)
{
    return CColumnDef(kind, width, -1, -1, stretch, visible, mouse, mouse, false, false, false, false, false);
}

} // namespace

// One id serves the row's icon cell, the toggle's image and the filter's reference cell. The
// filters find their rows by comparing it, so two kinds must not share a bitmap.
qint32 CDlgHMCompilationOutput::KindBitmap(int kind)
{
    switch (kind) {
    case MK_ERROR: return 2063;
    case MK_WARNING: return 2085;
    case MK_INFO: return 2065;
    default: return 0;
    }
}

// ---- Message ------------------------------------------------------------------------------------

void CDlgHMCompilationOutput::CHMMessage::Copy(const CMessageBase* other)
{
    // The cast gives null for a null pointer as well as for another message type, and both leave
    // this message as it was.
    const auto* message = dynamic_cast<const CHMMessage*>(other);
    if (!message)
        return;
    CMessageBase::Copy(other);
    m_iKind = message->m_iKind;
    m_pOutput = message->m_pOutput;
}

// m_pOutput stays, so the message can be filled again for the same output. A row written before
// SetKind is called again has kind -1 and is not counted.
void CDlgHMCompilationOutput::CHMMessage::Reset()
{
    Clear();
    m_iKind = -1;
}

void CDlgHMCompilationOutput::CHMMessage::SetKind(int kind)
{
    SetBitmap(COL_ICON, KindBitmap(kind), true);
    m_iKind = kind;
}

void CDlgHMCompilationOutput::CHMMessage::SetModule(CHydroModBase* module)
{
    // The output is needed as well as the module, because the reference number comes from the
    // output's own list.
    if (!module || !m_pOutput)
        return;
    CMessageBase::SetText(COL_MODULE, module->GetHMName(), true);
    // The reference cell is reused when the message already has one. If column 5 holds a cell of
    // another type, that cell is left alone and no reference is stored.
    auto* ref = dynamic_cast<CCellParam*>(FindCell(COL_MODULE_REF));
    if (!ref && !FindCell(COL_MODULE_REF)) {
        AppendCell(std::make_unique<CCellParam>(COL_MODULE_REF));
        ref = static_cast<CCellParam*>(FindCell(COL_MODULE_REF));
    }
    if (ref)
        ref->m_iParam = m_pOutput->ModuleRef(module);
}

void CDlgHMCompilationOutput::CHMMessage::SetText(const QString& text) { CMessageBase::SetText(COL_TEXT, text, true); }

void CDlgHMCompilationOutput::CHMMessage::SetTextById(int textId)
{
    SetText(AppServices().LoadLocalizedString(textId));
}

void CDlgHMCompilationOutput::CHMMessage::SetSecondText(const QString& text)
{
    CMessageBase::SetText(COL_SECOND, text, true);
}

void CDlgHMCompilationOutput::CHMMessage::SetSecondTextById(int textId)
{
    SetSecondText(AppServices().LoadLocalizedString(textId));
}

// Works on the text already in column 3: it is read back, its placeholders are replaced and the
// result is written over it.
void CDlgHMCompilationOutput::CHMMessage::FormatText(const QString& t1, const QString& t2, const QString& t3)
{
    CCellBase* cell = FindCell(COL_TEXT);
    if (!cell || cell->GetText().isEmpty())
        return;
    QString text;
    FormatString3(text, cell->GetText(), t1, t2, t3);
    CMessageBase::SetText(COL_TEXT, text, false);
}

void CDlgHMCompilationOutput::CHMMessage::Set(const QString& text, int kind, CHydroModBase* module,
                                              const QString& second, const QString& t1, const QString& t2,
                                              const QString& t3)
{
    // The text has to be in its cell before FormatText runs. Setting it afterwards would put the
    // raw placeholders back.
    SetText(text);
    SetKind(kind);
    SetModule(module);
    SetSecondText(second);
    FormatText(t1, t2, t3);
}

void CDlgHMCompilationOutput::CHMMessage::SetById(int textId, int kind, CHydroModBase* module, const QString& second,
                                                  const QString& t1, const QString& t2, const QString& t3)
{
    Set(AppServices().LoadLocalizedString(textId), kind, module, second, t1, t2, t3);
}

// ---- Facade -------------------------------------------------------------------------------------

bool CDlgHMCompilationOutput::CHMInterface::Init()
{
    // AddMessage comes through here on each call, so a facade built before the tools pane exists
    // binds on a later call, and a bound one returns at once.
    if (m_pDlgOutput)
        return true;
    CMainFrame* frame = GetMainFrame();
    CToolsDockablePane* pane = frame ? frame->GetToolsPane() : nullptr;
    auto* output = pane ? qobject_cast<CDlgHMCompilationOutput*>(pane->GetToolPage(CToolsDockablePane::TabHMCalc))
                        : nullptr;
    if (!output)
        return false;
    if (m_pMessage)
        m_pMessage->Reset();
    else
        m_pMessage = std::make_unique<CHMMessage>(output);
    // Set last, because m_pDlgOutput alone marks the binding as done. A failed attempt leaves it
    // null and the next call tries again.
    m_pHMOutput = output;
    m_pDlgOutput = output;
    return true;
}

bool CDlgHMCompilationOutput::CHMInterface::AddMessage(int textId, int kind, CHydroModBase* module,
                                                       const QString& second, const QString& t1, const QString& t2,
                                                       const QString& t3, int index)
{
    if (!Init())
        return false;
    // A message without a module must not carry the previous one's.
    m_pMessage->Reset();
    m_pMessage->SetById(textId, kind, module, second, t1, t2, t3);
    return m_pHMOutput->AddMessageRow(m_pMessage.get(), index);
}

// ---- Sink ---------------------------------------------------------------------------------------

void CDlgHMCompilationOutput::CSink::ClearData() { m_pOutput->ClearData(false, -1); }

void CDlgHMCompilationOutput::CSink::BlockOutput() { m_pOutput->BlockOutput(-1); }

void CDlgHMCompilationOutput::CSink::ReleaseOutput() { m_pOutput->ReleaseOutput(-1); }

bool CDlgHMCompilationOutput::CSink::AddMessage(int textId, int kind, CHydroModBase* pHM, const QStringList& texts)
{
    // The sink's own message is reused, so what the previous call left in it has to go first.
    m_Message.Reset();
    // QStringList::value gives an empty string past the end, so the list may hold fewer than three
    // texts. A fourth would be ignored.
    m_Message.SetById(textId, kind, pHM, QString(), texts.value(0), texts.value(1), texts.value(2));
    return m_pOutput->AddMessageRow(&m_Message, -1);
}

// ---- Output -------------------------------------------------------------------------------------

CDlgHMCompilationOutput::CDlgHMCompilationOutput(QWidget* parent)
    : CDlgOutput(true, kOutputIndex, true, parent), m_Sink(this)
{
    // Each counted kind gets its entry now, so that UpdateCountButtons, which walks the map, also
    // writes the zeros.
    for (const int kind : {MK_ERROR, MK_WARNING, MK_INFO})
        m_mapCounts[qint16(kind)] = 0;
}

CDlgHMCompilationOutput::~CDlgHMCompilationOutput()
{
    // The sink is a member and dies with this window, so it is uninstalled first. A sink that
    // another output has installed meanwhile is left in place.
    if (HMOutputSink() == &m_Sink)
        SetHMOutputSink(nullptr);
}

bool CDlgHMCompilationOutput::OnInitDialog()
{
    // The base creates output 1 and sets the button bar's rectangle. The buttons and the container
    // used below depend on both.
    if (!CDlgOutput::OnInitDialog())
        return false;
    for (const int kind : {MK_ERROR, MK_WARNING, MK_INFO}) {
        // Measured with four digits, so that any count fits.
        AddSpecialButton(kind, 2, CountText(kind, QStringLiteral("0000")), KindBitmap(kind), IK_ICON, true, 0, 0);
        // Changes the text only. The button keeps the width measured for four digits.
        SetButtonText(kind, CountText(kind, QStringLiteral("0")));
    }
    // No picture (-1), placed in the right row, and a fixed 80 x 20 that skips the measuring.
    AddNormalButton(kClearButton, kIdsClear, -1, 0, false, 80, 20);
    CDlgOutputSpreadContainer* container = GetContainer(kOutputIndex);
    container->ClearData(true);
    DefineColumns(container);
    CreateFilters();
    return true;
}

void CDlgHMCompilationOutput::DefineColumns(CDlgOutputSpreadContainer* container)
{
    container->AddDataColumn(COL_ICON, HMColumn(CK_BITMAP, 2, false, true, true));
    container->AddDataColumn(COL_MODULE, HMColumn(CK_TEXT, 20, true, true, true));
    container->AddDataColumn(COL_TEXT, HMColumn(CK_TEXT, 78, true, true, true));
    container->AddDataColumn(COL_SECOND, HMColumn(CK_TEXT, 2, true, true, true));
    container->AddDataColumn(COL_MODULE_REF, HMColumn(CK_PARAM, 0, false, false, false));
    // The flag alone: the stretchable columns share the width at every fit.
    container->SetStretchFlag(true);
}

void CDlgHMCompilationOutput::CreateFilters()
{
    // Each filter is stored under its toggle's id, which is how OnButtonClicked finds it. It
    // matches rows whose icon cell equals the kind's bitmap.
    for (const int kind : {MK_ERROR, MK_WARNING, MK_INFO}) {
        auto* reference = new CCellBitmap(COL_ICON);
        reference->m_iBitmapId = KindBitmap(kind);
        auto* list = new CCellFilterList;
        list->Add(reference, CO_EQUAL);
        m_FilterList.Add(qint16(kind), list);
    }
}

void CDlgHMCompilationOutput::OnOutputCreated(int, CDlgOutputSpreadContainer* container)
{
    if (!container)
        return;
    container->setEnabled(true);
    container->show();
}

bool CDlgHMCompilationOutput::ClearData(bool all, int index)
{
    // If there is no such output, the counts and module references stay as they are.
    if (!CDlgOutput::ClearData(all, index))
        return false;
    for (auto& [kind, count] : m_mapCounts)
        count = 0;
    // The list and the hash mirror each other and must be emptied together. Numbering then starts
    // again at 1.
    m_ModuleIds.clear();
    m_ModuleRefs.clear();
    UpdateCountButtons();
    return true;
}

bool CDlgHMCompilationOutput::AddMessageRow(CHMMessage* message, int index)
{
    CDlgOutputSpreadContainer* container = GetContainer(index);
    if (!container || !message)
        return false;
    // A title's span starts at column 2, so its text is copied there from column 3. A title
    // without text gets an empty string.
    if (message->m_iKind == MK_TITLE) {
        auto* span = new CPreJobSpan;
        span->m_iFirstColumnId = COL_MODULE;
        span->m_iLastColumnId = COL_SECOND;
        message->AddPreJob(span);
        const CCellBase* text = message->FindCell(COL_TEXT);
        message->CMessageBase::SetText(COL_MODULE, text ? text->GetText() : QString(), true);
    }
    // The result tells whether this call switched redrawing off. If a caller had already done so,
    // it stays off until that caller turns it on again.
    const bool switchedOff = container->DisableRedraw();
    const bool written = container->AddMessageRow(message, &m_FilterList, -1, true);
    // Counted only after the grid has taken the row, so a failed write leaves the toggles' numbers
    // unchanged.
    if (written && IsCountedKind(message->m_iKind)) {
        ++m_mapCounts[qint16(message->m_iKind)];
        UpdateCountButtons();
    }
    if (switchedOff)
        container->EnableRedraw(true);
    return written;
}

int CDlgHMCompilationOutput::Count(int kind) const
{
    const auto it = m_mapCounts.find(qint16(kind));
    return it == m_mapCounts.end() ? 0 : it->second;
}

void CDlgHMCompilationOutput::UpdateCountButtons()
{
    for (const auto& [kind, count] : m_mapCounts)
        if (IsCountedKind(kind))
            SetButtonText(kind, CountText(kind, QString::number(quint32(count))));
}

void CDlgHMCompilationOutput::OnButtonClicked(int ctrlId, int state)
{
    CDlgOutputSpreadContainer* container = GetContainer(-1);
    if (!container)
        return;
    const bool switchedOff = container->DisableRedraw();
    // Toggle ids equal the message kinds, while the clear button's id 4 lies outside 1 to 3 and
    // reaches the other branch.
    if (IsCountedKind(ctrlId)) {
        CCellFilterList* list = m_FilterList.Get(qint16(ctrlId));
        if (list && (state == 1 || state == 2)) {
            // Released hides the kind, pressed shows it.
            list->m_bActive = state == 1;
            // Rows already written are filtered again, so the toggle acts on old messages as well
            // as new ones.
            container->ApplyFiltersToAllRows(&m_FilterList);
        }
    } else if (ctrlId == kClearButton) {
        ClearData(false, -1);
    }
    if (switchedOff)
        container->EnableRedraw(true);
}

// The module must not be null. The first module asked for gets 1, a second one 2, and asking for
// the first again returns 1 without adding an entry.
qint32 CDlgHMCompilationOutput::ModuleRef(const CHydroModBase* module)
{
    const QString id = module->GetID();
    const auto it = m_ModuleRefs.constFind(id);
    if (it != m_ModuleRefs.constEnd())
        return it.value();
    m_ModuleIds.append(id);
    const qint32 ref = qint32(m_ModuleIds.size());
    m_ModuleRefs.insert(id, ref);
    return ref;
}

CHydroModBase* CDlgHMCompilationOutput::ModuleOfRef(qint32 ref) const
{
    // Rejects 0 and numbers beyond the list. With three modules listed, reference 3 reads entry 2.
    if (ref < 1 || ref > m_ModuleIds.size())
        return nullptr;
    return dynamic_cast<CHydroModBase*>(FollowRef(m_ModuleIds[ref - 1], GetProjectDatabase()).MP);
}

// Replaces the base's handling, so handlers registered for double clicks are not called from here.
// The position is ignored; the row's reference cell alone decides.
void CDlgHMCompilationOutput::OnCellDoubleClick(int, int, int, int, int, const ParamCells& params)
{
    CDlgLeftTabProject* tree = GetLeftTabProject();
    if (!tree)
        return;
    CHydroModBase* clicked = nullptr;
    for (const auto& cell : params)
        if (cell->m_iColumnId == COL_MODULE_REF)
            clicked = ModuleOfRef(cell->m_iParam);
    if (!clicked)
        return;
    // A circuit is shown in the tree by the module that holds it.
    CHydroModBase* module = clicked->IsaModule() ? clicked : dynamic_cast<CHydroModBase*>(clicked->GetOwnerTable());
    if (module)
        tree->SelectModule(module);
    // The sheet is used only if the view already exists. It gets the clicked object itself, a
    // circuit included, while the tree got the holding module.
    CMainFrame* frame = GetMainFrame();
    if (auto* sheet = frame ? dynamic_cast<IHMCalcModuleEdit*>(frame->GetExistingRightView(kNetworkSheetView)) : nullptr)
        sheet->SelectModuleRow(clicked);
}
