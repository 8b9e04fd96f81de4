#include "indsel/dialogs/dlgselectionbase.h"

#include "app/lefttabselmanager.h"
#include "app/mainframe.h"
#include "catalogue/pipe.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "selection/keldatabase.h"
#include "ui/ctrlmessages.h"
#include "ui/dialogext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr int kIdsControlPanel = 23118;

IDPTR IDPtrOf(CData* object)
{
    IDPTR p;
    if (object) {
        p.SetID(object->GetID());
        p.MP = object;
    }
    return p;
}

bool IsOfKind(QWidget* w, int kindFilter)
{
    if (kindFilter == CDlgSelectionTabHelper::FocusEdits)
        return qobject_cast<QLineEdit*>(w) != nullptr;
    if (kindFilter == CDlgSelectionTabHelper::FocusCombos)
        return qobject_cast<QComboBox*>(w) != nullptr;
    return true;
}

} // namespace

void PostEditSelection(QWidget* top, quint32 message, const QString& recordID)
{
    if (!top)
        return;
    const auto payload = std::make_shared<QString>(recordID);
    PostWindowMessage(top, message, 0, 0, payload);
    for (QWidget* child : top->findChildren<QWidget*>())
        PostWindowMessage(child, message, 0, 0, payload);
}

CData* ResolveEditedRecord(const CWindowMessage& message)
{
    const auto* ID = static_cast<const QString*>(message.Payload().get());
    CDataBase* project = GetProjectDatabase();
    if (!ID || ID->isEmpty() || !project)
        return nullptr;
    CData* record = project->Get(*ID).MP;
    return record && !record->IsDeleted() ? record : nullptr;
}

// ---- Keyboard navigation --------------------------------------------------------------------

QList<QWidget*> CDlgSelectionTabHelper::TabStops(int kindFilter) const
{
    QList<QWidget*> stops;
    if (!m_pOwner)
        return stops;
    for (QWidget* w : m_pOwner->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(m_pOwner) && w->isEnabled() && w->focusProxy() == nullptr
            && IsOfKind(w, kindFilter))
            stops.append(w);
    return stops;
}

void CDlgSelectionTabHelper::FocusControl(int flags)
{
    if (!m_pOwner)
        return;
    const QList<QWidget*> stops = TabStops(flags & 0xF0);
    if (stops.isEmpty())
        m_pOwner->setFocus();
    else
        ((flags & 0x0F) ? stops.last() : stops.first())->setFocus();
}

bool CDlgSelectionTabHelper::FocusResultView(bool forward)
{
    (void)forward;
    return false;
}

bool CDlgSelectionTabHelper::OnPreTranslateTab(bool backward)
{
    QWidget* focus = QApplication::focusWidget();
    if (!m_pOwner || !m_pOwner->isVisible() || !focus)
        return false;
    const QList<QWidget*> stops = TabStops(0);
    if (stops.isEmpty())
        return false;
    QWidget* boundary = backward ? stops.first() : stops.last();
    if (focus != boundary && !boundary->isAncestorOf(focus))
        return false;
    return FocusResultView(true);
}

// ---- The dialog -----------------------------------------------------------------------------

CDlgSelectionBase::CDlgSelectionBase(int selectionKind, int dialogId, QWidget* parent)
    : CDialogExt(dialogId, parent), CDlgSelectionTabHelper(this), m_eSelectionKind(selectionKind)
{
    // A page of the Selection tab, no window of its own.
    setWindowFlags(Qt::Widget);
    TakeDatabases();
}

CDlgSelectionBase::~CDlgSelectionBase()
{
    if (m_pRegisteredView)
        m_pRegisteredView->UnregisterNotificationHandler(this);
}

void CDlgSelectionBase::TakeDatabases()
{
    m_pProductDB = GetpKELDB();
    m_pProjectDB = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
}

QString CDlgSelectionBase::GetDlgCaption() const
{
    return AppServices().LoadLocalizedString(kIdsControlPanel);
}

IDPTR CDlgSelectionBase::GetPipeSeriesIDPtr() const
{
    const CMainFrame* frame = GetMainFrame();
    return IDPtrOf(frame ? frame->GetIndSelPipeSeries() : nullptr);
}

void CDlgSelectionBase::WriteLowerCriteria(SLowerCriteriaInputs* inputs, const QComboBox* material,
                                           const QComboBox* connect, const QComboBox* version, const QComboBox* pn) const
{
    inputs->iMaterialIndex = material->currentIndex();
    inputs->iConnectIndex = connect->currentIndex();
    inputs->iVersionIndex = version->currentIndex();
    inputs->iPNIndex = pn->currentIndex();
    inputs->PipeSeriesIDPtr = GetPipeSeriesIDPtr();
}

IDPTR CDlgSelectionBase::GetPipeSizeIDPtr() const
{
    const CMainFrame* frame = GetMainFrame();
    return IDPtrOf(frame ? frame->GetIndSelPipeSize() : nullptr);
}

void CDlgSelectionBase::UpdateLeftPaneCaption()
{
    FocusControl(FocusForward | FocusEdits);
    SetLeftPaneCaption(GetDlgCaption());
}

void CDlgSelectionBase::ClearResults()
{
    ClearResultView();
}

bool CDlgSelectionBase::ClearResultView()
{
    CRViewSSelSS* view = GetLinkedRView();
    if (!view)
        return false;
    if (!m_bRViewEmpty) {
        view->Reset();
        m_bRViewEmpty = true;
    }
    view->RegisterNotificationHandler(this, CRViewSSelSS::EventSelection);
    m_pRegisteredView = view;
    return true;
}

qint64 CDlgSelectionBase::OnNewDocument(quintptr wParam, qintptr lParam)
{
    (void)wParam, (void)lParam;
    m_bInputsReady = false;
    ClearResults();
    TakeDatabases();
    m_bRViewEmpty = true;
    m_bEditMode = false;
    return 0;
}

qint64 CDlgSelectionBase::OnPipeChange(quintptr, qintptr) { return 0; }
qint64 CDlgSelectionBase::OnTechParamChange(quintptr, qintptr) { return 0; }
qint64 CDlgSelectionBase::OnUnitChange(quintptr, qintptr) { return 0; }
qint64 CDlgSelectionBase::OnWaterChange(quintptr, qintptr) { return 0; }

void CDlgSelectionBase::OnRViewSSelLostFocusWithTabKey(bool backward)
{
    if (!isVisible())
        return;
    if (CDlgLeftTabSelManager* tab = GetDlgLeftTabSelManager())
        tab->setFocus();
    FocusControl(backward ? FocusBackward : (FocusForward | FocusEdits));
}

bool CDlgSelectionBase::FocusResultView(bool forward)
{
    CRViewSSelSS* view = GetLinkedRView();
    if (!view || !view->isVisible() || view->IsEmpty())
        return false;
    view->setFocus();
    view->SetFocusFromDialog(forward);
    return true;
}

void CDlgSelectionBase::SelectPipeInRibbon(const IDPTR& series, const IDPTR& size)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    frame->SelectIndSelPipeSeries(dynamic_cast<CTable*>(series.MP));
    frame->SelectIndSelPipeSize(dynamic_cast<CDB_Pipe*>(size.MP));
}

void CDlgSelectionBase::PostCommand(QWidget* control)
{
    if (!control || !isAncestorOf(control))
        return;
    PostWindowMessage(this, WM_COMMAND, quintptr(GetDlgCtrlID(control)), qintptr(WindowId(control)));
}

bool CDlgSelectionBase::OnInitDialog()
{
    return true;
}

bool CDlgSelectionBase::OnCommand(int id)
{
    QWidget* control = GetDlgItem(id);
    if (id == IDOK || id == IDCANCEL) {
        // Only the dialog's own button of that id, holding the focus, may act on it.
        if (!control || QApplication::focusWidget() != control)
            return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->click();
        return true;
    }
    return false;
}

bool CDlgSelectionBase::event(QEvent* e)
{
    CWindowMessage* m = AsWindowMessage(e);
    if (!m)
        return CDialogExt::event(e);
    switch (m->Message()) {
    case WM_USER_UNITCHANGE:
        m->Result = OnUnitChange(m->WParam(), m->LParam());
        return true;
    case WM_USER_WATERCHANGE:
        m->Result = OnWaterChange(m->WParam(), m->LParam());
        return true;
    case WM_USER_NEWDOCUMENT:
        m->Result = OnNewDocument(m->WParam(), m->LParam());
        return true;
    case WM_USER_TECHPARCHANGE:
        m->Result = OnTechParamChange(m->WParam(), m->LParam());
        return true;
    case WM_USER_PIPECHANGE:
        m->Result = OnPipeChange(m->WParam(), m->LParam());
        return true;
    case WM_COMMAND:
        return OnCommand(int(m->WParam() & 0xFFFF)) || CDialogExt::event(e);
    default:
        return CDialogExt::event(e);
    }
}

void CDlgSelectionBase::keyPressEvent(QKeyEvent* e)
{
    // Enter and Escape would accept or reject the dialog: an embedded page never closes.
    if (IsDialogClosingKey(e))
        e->accept();
    else
        CDialogExt::keyPressEvent(e);
}

bool CDlgSelectionBase::focusNextPrevChild(bool next)
{
    if (OnPreTranslateTab(!next))
        return true;
    return CDialogExt::focusNextPrevChild(next);
}

qint64 CDlgSelectionBase::InputsLoaded(CDS_SelParameterBase* parameters)
{
    m_bInputsReady = true;
    if (CRViewSSelSS* view = GetLinkedRView())
        view->LoadColumnWidths(parameters);
    return 0;
}
