#include "selprod/pages/selprodpagebase.h"

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/localartnum.h"
#include "catalogue/pagesetup.h"
#include "catalogue/product.h"
#include "core/table.h"
#include "network/components/bv.h"
#include "network/components/cv.h"
#include "network/components/dpc.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "selection/keldatabase.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QStyle>

#include <algorithm>
#include <functional>

namespace {

// Windows key codes as the grid reports them.
constexpr int kKeyEnd = 35;
constexpr int kKeyHome = 36;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
// Grid option 8: redraw.
constexpr int kOptionRedraw = 8;

// The page fields that sort by product name and by size.
constexpr int kNameFields[] = {6, 17, 26, 39, 50, 65, 88, 116, 136};
constexpr int kSizeFields[] = {8, 40, 51, 66, 89, 117};

bool Contains(const int* first, const int* last, int value) { return std::find(first, last, value) != last; }

// ASCII letters folded, the rest compared by code unit.
int CompareFolded(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z')
            x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char16_t(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Posts to the window, then to every descendant, all sharing the one payload.
void PostToWindowAndDescendants(QWidget* top, quint32 message, const std::shared_ptr<void>& payload)
{
    if (!top)
        return;
    PostWindowMessage(top, message, 0, 0, payload);
    for (QWidget* child : top->findChildren<QWidget*>())
        PostWindowMessage(child, message, 0, 0, payload);
}

QRect ToQRect(const CSheetRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }
CSheetRect ToSheetRect(const QRect& r) { return r.isNull() ? CSheetRect{} : CSheetRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

} // namespace

CTable* FindProjectTable(CKelDatastruct* project, const QString& name)
{
    return project ? project->GetTable(name) : nullptr;
}

// ---- Row blocks -----------------------------------------------------------------------------

void CSelProdPageBase::CRowBlock::AddRowRange(int first, int last, void* data)
{
    m_Ranges[{first, last}] = data;
    m_iFirstRow = m_iFirstRow < 0 ? first : std::min(m_iFirstRow, first);
    m_iLastRow = std::max(m_iLastRow, last);
}

void CSelProdPageBase::CRowBlock::MoveRowRange(int oldFirst, int oldLast, int newFirst, int newLast)
{
    const auto it = m_Ranges.find({oldFirst, oldLast});
    if (it == m_Ranges.end())
        return;
    void* data = it->second;
    m_Ranges.erase(it);
    AddRowRange(newFirst, newLast, data);
}

void* CSelProdPageBase::CRowBlock::GetDataAtRow(int row) const
{
    for (const auto& [range, data] : m_Ranges)
        if (range.first <= row && row <= range.second)
            return data;
    return nullptr;
}

// ---- Lifecycle ------------------------------------------------------------------------------

CSelProdPageBase::CSelProdPageBase(int pageNumber, CArticleGroupList* articles, bool singleGrid, QWidget* parent)
    : CMultiSpreadInDialog(pageNumber, singleGrid, 2094, parent), m_iPageNumber(pageNumber), m_pArticles(articles)
{
    CSelProdPageBase::Reset();
}

CSelProdPageBase::~CSelProdPageBase() = default;

void CSelProdPageBase::Reset()
{
    m_bPrepared = false;
    m_Selection.clear();
    m_iFocus = -1;
    m_SheetInfos.clear();
    m_bPrintMode = false;
    m_Items.clear();
    m_dRowHeight = 12.75;
    m_pPageTable = nullptr;
    m_CurrentBlock.Clear();
    m_pKelDB = GetpKELDB();
    m_pProject = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    m_pPageSetup = m_pProject ? dynamic_cast<CDB_PageSetup*>(m_pProject->Get(QStringLiteral("PARAM_PAGESETUP")).MP)
                              : nullptr;
    m_pTechParams = m_pProject ? CKelDatastruct::GetpTechParams(m_pProject) : nullptr;
    CMultiSpreadBase::Reset();
}

bool CSelProdPageBase::PrepareList(const ItemList& items)
{
    (void)items;
    return false;
}

bool CSelProdPageBase::FillPage(bool renumber, bool printMode)
{
    (void)renumber;
    (void)printMode;
    return false;
}

CSelProdPageBase::CSheetInfo* CSelProdPageBase::GetSheetInfo(CSheetDescription* sheet)
{
    const auto it = m_SheetInfos.find(sheet);
    return it == m_SheetInfos.end() ? nullptr : &it->second;
}

SSelProdOptions CSelProdPageBase::Options() const
{
    SSelProdOptions options;
    if (QORApp) {
        options.bPriceUsed = QORApp->IsPriceUsed();
        options.bLANUsed = QORApp->IsLANUsed();
        options.bHideKelArt = QORApp->IsHideKelArt();
        options.LocPrefix = QORApp->GetLocPrefix();
    }
    return options;
}

bool CSelProdPageBase::IsKindInUse(const CData* object) const
{
    return m_pKelDB && m_pKelDB->IsSelKindUsed(object);
}

Qt::KeyboardModifiers CSelProdPageBase::CurrentModifiers() const { return QGuiApplication::keyboardModifiers(); }

double CSelProdPageBase::ArticlePrice(const QString& artNum) const
{
    return m_pKelDB ? m_pKelDB->GetPrice(artNum) : 0.0;
}

bool CSelProdPageBase::IsField(int field) const
{
    // A field is on only when its byte is 1; any other value counts as off.
    return m_pPageSetup && field >= 0 && field < PageField_struct::kFieldCount && m_pPageSetup->m_arFields[field] == 1;
}

QString CSelProdPageBase::LocalArticleNumber(const QString& artNum) const
{
    return GetLocArtNumTab().GetLocalArtNum(artNum);
}

QWidget* CSelProdPageBase::MessageTarget()
{
    if (CMainFrame* frame = GetMainFrame())
        return frame;
    QWidget* top = this;
    while (top->parentWidget())
        top = top->parentWidget();
    return top;
}

// ---- Blocks ---------------------------------------------------------------------------------

std::vector<CSheetDescription*> CSelProdPageBase::SheetsInOrder()
{
    std::vector<CSheetDescription*> sheets;
    for (CSheetDescription* s = Sheets().GetFirstSheetDescription(); s; s = Sheets().GetNextSheetDescription(s))
        sheets.push_back(s);
    return sheets;
}

int CSelProdPageBase::SheetOrder(CSheetDescription* sheet)
{
    const auto sheets = SheetsInOrder();
    const auto it = std::find(sheets.begin(), sheets.end(), sheet);
    return it == sheets.end() ? -1 : int(it - sheets.begin());
}

void CSelProdPageBase::AddRowBlock(const CRowBlock& block)
{
    if (CSheetInfo* info = GetSheetInfo(block.m_pSheet))
        info->Blocks[block.m_iFirstRow] = block;
}

bool CSelProdPageBase::FindBlockAtRow(CSheetDescription* sheet, int row, CRowBlock& out)
{
    CSheetInfo* info = GetSheetInfo(sheet);
    if (!info)
        return false;
    for (const auto& [first, block] : info->Blocks)
        if (first <= row && row <= block.m_iLastRow) {
            out = block;
            return true;
        }
    return false;
}

bool CSelProdPageBase::FindBlockOfObjectInSheet(CSheetDescription* sheet, const CData* object, CRowBlock& out)
{
    CSheetInfo* info = GetSheetInfo(sheet);
    if (!info || !object)
        return false;
    for (const auto& [first, block] : info->Blocks)
        if (block.m_pObject == object) {
            out = block;
            return true;
        }
    return false;
}

bool CSelProdPageBase::FindBlockOfObject(const CData* object, CRowBlock& out)
{
    for (auto& [sheet, info] : m_SheetInfos)
        if (FindBlockOfObjectInSheet(sheet, object, out))
            return true;
    return false;
}

bool CSelProdPageBase::GetFirstBlock(CRowBlock& out, CSheetDescription* sheet)
{
    const auto sheets = SheetsInOrder();
    auto it = sheet ? std::find(sheets.begin(), sheets.end(), sheet) : sheets.begin();
    for (; it != sheets.end(); ++it)
        if (CSheetInfo* info = GetSheetInfo(*it); info && !info->Blocks.empty()) {
            out = info->Blocks.begin()->second;
            return true;
        }
    return false;
}

bool CSelProdPageBase::GetLastBlock(CRowBlock& out, CSheetDescription* sheet)
{
    const auto sheets = SheetsInOrder();
    auto it = sheet ? std::find(sheets.rbegin(), sheets.rend(), sheet) : sheets.rbegin();
    for (; it != sheets.rend(); ++it)
        if (CSheetInfo* info = GetSheetInfo(*it); info && !info->Blocks.empty()) {
            out = info->Blocks.rbegin()->second;
            return true;
        }
    return false;
}

bool CSelProdPageBase::GetNextBlock(const CRowBlock& current, CRowBlock& out)
{
    const auto sheets = SheetsInOrder();
    auto it = std::find(sheets.begin(), sheets.end(), current.m_pSheet);
    if (it == sheets.end())
        return false;
    bool first = true;
    for (; it != sheets.end(); ++it, first = false) {
        CSheetInfo* info = GetSheetInfo(*it);
        if (!info)
            continue;
        auto b = first ? info->Blocks.upper_bound(current.m_iFirstRow) : info->Blocks.begin();
        for (; b != info->Blocks.end(); ++b)
            if (b->second.m_pObject != current.m_pObject) {
                out = b->second;
                return true;
            }
    }
    return false;
}

bool CSelProdPageBase::GetPrevBlock(const CRowBlock& current, CRowBlock& out)
{
    const auto sheets = SheetsInOrder();
    auto it = std::find(sheets.rbegin(), sheets.rend(), current.m_pSheet);
    if (it == sheets.rend())
        return false;
    bool first = true;
    for (; it != sheets.rend(); ++it, first = false) {
        CSheetInfo* info = GetSheetInfo(*it);
        if (!info)
            continue;
        auto b = first ? std::make_reverse_iterator(info->Blocks.lower_bound(current.m_iFirstRow)) : info->Blocks.rbegin();
        for (; b != info->Blocks.rend(); ++b)
            if (b->second.m_pObject != current.m_pObject) {
                out = b->second;
                return true;
            }
    }
    return false;
}

int CSelProdPageBase::CompareBlocks(const CRowBlock& a, const CRowBlock& b)
{
    if (!a.m_pObject || !b.m_pObject)
        return -1;
    const int oa = SheetOrder(a.m_pSheet), ob = SheetOrder(b.m_pSheet);
    if (oa != ob)
        return oa < ob ? 0 : 1;
    if (a.m_iFirstRow == b.m_iFirstRow)
        return 2;
    return a.m_iFirstRow < b.m_iFirstRow ? 0 : 1;
}

// ---- Selection ------------------------------------------------------------------------------

bool CSelProdPageBase::SameOwnerTable(const CRowBlock& block) const
{
    if (m_Selection.empty())
        return true;
    const CData* first = m_Selection.front().m_pObject;
    const CData* object = block.m_pObject;
    return first && object && first->GetOwnerTable() == object->GetOwnerTable();
}

void CSelProdPageBase::HighlightBlock(const CRowBlock& block)
{
    CSSheet* grid = block.m_pSheet ? block.m_pSheet->GetSSheetPointer() : nullptr;
    const CSheetInfo* info = GetSheetInfo(block.m_pSheet);
    if (grid && info)
        for (const auto& [range, data] : block.m_Ranges)
            grid->SelectRows(range.first, range.second, 2, info->iColumns - 2, SELPROD_SELECTED_BACK,
                             SELPROD_SELECTED_FORE);
    for (const CRowBlock& child : block.m_Children)
        HighlightBlock(child);
}

void CSelProdPageBase::UnhighlightBlock(const CRowBlock& block)
{
    CSSheet* grid = block.m_pSheet ? block.m_pSheet->GetSSheetPointer() : nullptr;
    if (grid)
        for (const auto& [range, data] : block.m_Ranges)
            for (int row = range.first; row <= range.second; ++row)
                grid->UnSelectRow(row, true, true);
    for (const CRowBlock& child : block.m_Children)
        UnhighlightBlock(child);
}

void CSelProdPageBase::ClearSelection()
{
    for (const CRowBlock& block : m_Selection)
        UnhighlightBlock(block);
    m_Selection.clear();
    m_iFocus = -1;
}

void CSelProdPageBase::SelectBlock(const CRowBlock& block, int mode)
{
    CSSheet* grid = block.m_pSheet ? block.m_pSheet->GetSSheetPointer() : nullptr;
    if (!grid || !GetSheetInfo(block.m_pSheet))
        return;
    grid->setFocus();
    m_iFocus = -1;
    if (mode == 1) {
        ClearSelection();
        if (block.m_pObject) {
            HighlightBlock(block);
            m_Selection.push_back(block);
            m_iFocus = 0;
        }
    } else if (mode == 0) {
        if (!SameOwnerTable(block)) {
            // Blocks of one table only: the selection and its focus stay.
            m_iFocus = m_Selection.empty() ? -1 : int(m_Selection.size()) - 1;
        } else {
            const auto same = std::find_if(m_Selection.begin(), m_Selection.end(),
                                           [&](const CRowBlock& b) { return b.m_pObject == block.m_pObject; });
            if (same != m_Selection.end()) {
                UnhighlightBlock(*same);
                m_Selection.erase(same);
            } else if (block.m_pObject) {
                HighlightBlock(block);
                m_Selection.push_back(block);
                m_iFocus = int(m_Selection.size()) - 1;
            }
        }
    } else if (mode == 2 && !m_Selection.empty() && SameOwnerTable(block)) {
        SelectRange(block);
    }
    SSSetBool(grid, kOptionRedraw, true);
}

void CSelProdPageBase::SelectRange(const CRowBlock& block)
{
    const int anchorIndex = m_iFocus >= 0 ? m_iFocus : 0;
    const CRowBlock anchor = m_Selection[size_t(anchorIndex)];
    const CRowBlock firstSelected = m_Selection.front();
    const CRowBlock lastSelected = m_Selection.back();
    for (const CRowBlock& b : m_Selection)
        UnhighlightBlock(b);
    m_Selection.clear();
    if (anchor.m_pObject == block.m_pObject) {
        HighlightBlock(block);
        m_Selection.push_back(block);
        m_iFocus = 0;
        return;
    }
    const int order = CompareBlocks(anchor, block);
    if (order != 0 && order != 1)
        return;
    const CRowBlock start = order == 0 ? firstSelected : block;
    const CData* endObject = order == 0 ? block.m_pObject : lastSelected.m_pObject;
    CRowBlock current = start;
    for (;;) {
        HighlightBlock(current);
        m_Selection.push_back(current);
        CRowBlock next;
        if (current.m_pObject == endObject || !GetNextBlock(current, next))
            break;
        current = next;
    }
    m_iFocus = order == 0 ? 0 : int(m_Selection.size()) - 1;
}

void CSelProdPageBase::SelectObject(const CData* object)
{
    CRowBlock block;
    if (!FindBlockOfObject(object, block))
        return;
    setUpdatesEnabled(false);
    SelectBlock(block, 1);
    setUpdatesEnabled(true);
}

void CSelProdPageBase::SelectFirstBlock(CSheetDescription* sheet)
{
    CRowBlock block;
    if (sheet) {
        CSheetInfo* info = GetSheetInfo(sheet);
        if (!info || info->Blocks.empty())
            return;
        block = info->Blocks.begin()->second;
    } else if (!GetFirstBlock(block)) {
        return;
    }
    SelectBlock(block, 1);
}

QRect CSelProdPageBase::GetSelectionRect(const CRowBlock& block)
{
    if (m_Selection.empty())
        return {};
    std::vector<const CRowBlock*> blocks;
    std::function<void(const CRowBlock&)> collect = [&](const CRowBlock& b) {
        if (std::find(blocks.begin(), blocks.end(), &b) == blocks.end())
            blocks.push_back(&b);
        for (const CRowBlock& child : b.m_Children)
            collect(child);
    };
    if (block.m_pObject)
        collect(block);
    else
        for (const CRowBlock& b : m_Selection)
            collect(b);
    QRect rect;
    for (const CRowBlock* b : blocks) {
        CSSheet* grid = b->m_pSheet ? b->m_pSheet->GetSSheetPointer() : nullptr;
        if (!grid || b->m_iFirstRow < 0)
            continue;
        const int first = b->m_iDisplayFirstRow >= 0 ? b->m_iDisplayFirstRow : b->m_iFirstRow;
        const int last = b->m_iDisplayLastRow >= 0 ? b->m_iDisplayLastRow : b->m_iLastRow;
        const CSheetRect top = grid->GetCellRectInPixels(1, first);
        const CSheetRect bottom = grid->GetCellRectInPixels(SSGetMaxCols(grid), last);
        const QPoint origin = grid->mapTo(this, QPoint(0, 0));
        rect |= ToQRect(CSheetRect{top.left, top.top, bottom.right, bottom.bottom}).translated(origin);
    }
    return rect;
}

bool CSelProdPageBase::GetFirstSelected(QString& className, CData*& object) const
{
    const CRowBlock* choice = nullptr;
    for (const CRowBlock& b : m_Selection)
        if (!choice || b.m_iLastRow < choice->m_iFirstRow)
            choice = &b;
    if (!choice)
        return false;
    object = choice->m_pObject;
    className = object ? object->GetClassName() : QString();
    return true;
}

int CSelProdPageBase::GetSelectedObjects(QString& className, std::vector<CData*>& objects) const
{
    int added = 0;
    for (const CRowBlock& b : m_Selection) {
        if (!b.m_pObject)
            continue;
        if (className.isEmpty())
            className = b.m_pObject->GetClassName();
        objects.push_back(b.m_pObject);
        ++added;
    }
    return added;
}

bool CSelProdPageBase::SelectsOnly(const QSet<const CData*>& living) const
{
    return std::all_of(m_Selection.begin(), m_Selection.end(),
                       [&living](const CRowBlock& b) { return !b.m_pObject || living.contains(b.m_pObject); });
}

CSelProdPageBase::SSavedSelection* CSelProdPageBase::SaveSelection() const
{
    auto* record = new SSavedSelection;
    if (m_iFocus >= 0 && m_iFocus < int(m_Selection.size())) {
        const CRowBlock& focused = m_Selection[size_t(m_iFocus)];
        record->uSheetId = focused.m_pSheet ? quint32(focused.m_pSheet->GetSheetID()) : 0;
        if (focused.m_pObject) {
            record->ObjectID = focused.m_pObject->GetID();
            record->pObjectDB = focused.m_pObject->GetDB();
        }
    }
    return record;
}

bool CSelProdPageBase::RestoreSelection(const SSavedSelection* record)
{
    if (!record || record->uMarker != kSavedSelectionMarker || record->ObjectID.isEmpty() || !record->pObjectDB)
        return false;
    CSheetDescription* sheet = Sheets().GetSheetDescription(int(record->uSheetId));
    CSheetInfo* info = GetSheetInfo(sheet);
    if (!info)
        return false;
    // The object is looked up again by its ID: the refresh may have made it anew.
    for (const auto& [first, block] : info->Blocks) {
        const CData* object = block.m_pObject;
        if (object && object->GetDB() == record->pObjectDB && object->GetID() == record->ObjectID &&
            !object->IsDeleted()) {
            const CRowBlock found = block;
            SelectBlock(found, 1);
            ScrollToBlock(found, false);
            return true;
        }
    }
    return false;
}

void CSelProdPageBase::FreeSelection(SSavedSelection* record)
{
    if (record && record->uMarker == kSavedSelectionMarker)
        delete record;
}

// ---- Mouse and keys -------------------------------------------------------------------------

void CSelProdPageBase::OnCellClicked(CSheetDescription* sheet, int col, int row)
{
    (void)col;
    if (!m_bPrepared)
        return;
    const Qt::KeyboardModifiers mods = CurrentModifiers();
    const int mode = (mods & Qt::ShiftModifier) ? 2 : (mods & Qt::ControlModifier) ? 0 : 1;
    CRowBlock block;
    if (!FindBlockAtRow(sheet, row, block))
        return;
    setUpdatesEnabled(false);
    SelectBlock(block, mode);
    setUpdatesEnabled(true);
}

void CSelProdPageBase::contextMenuEvent(QContextMenuEvent* event) { event->ignore(); }

bool CSelProdPageBase::GetObjectAtPoint(int screenX, int screenY, CData*& object, CData*& data)
{
    object = nullptr;
    data = nullptr;
    CSheetDescription* sheet = nullptr;
    int row = -1;
    HitTestScreenPoint(screenX, screenY, &sheet, nullptr, &row);
    CRowBlock block;
    if (!sheet || row < 0 || !FindBlockAtRow(sheet, row, block) || !block.m_pObject)
        return false;
    object = block.m_pObject;
    // The pages register catalogue objects (or null) as the data of their ranges.
    data = static_cast<CData*>(block.GetDataAtRow(row));
    return true;
}

void CSelProdPageBase::OnCellDblClicked(CSheetDescription* sheet, int col, int row)
{
    (void)col;
    CRowBlock block;
    if (!m_bPrepared || !FindBlockAtRow(sheet, row, block) || !block.m_pObject)
        return;
    if (!IsKindInUse(block.m_pObject))
        return;
    // The ID goes with the message: the object may be gone when it arrives.
    PostToWindowAndDescendants(MessageTarget(), WM_USER_SELPRODEDIT, std::make_shared<QString>(block.m_pObject->GetID()));
}

void CSelProdPageBase::ScrollToBlock(const CRowBlock& block, bool alignTop)
{
    const int row = alignTop ? block.m_iFirstRow : block.m_iLastRow;
    EnsureVisible(MS_SHOW_RECT, nullptr, ToSheetRect(GetSelectionRect(block)), alignTop, row);
}

void CSelProdPageBase::ClickRow(CSheetDescription* sheet, int col, int row)
{
    OnCellClicked(sheet, col, row);
}

bool CSelProdPageBase::HandleKeyDown(CSheetDescription* sheet, int key)
{
    if (!m_bPrepared || !sheet || (CurrentModifiers() & Qt::ControlModifier))
        return false;
    CSSheet* grid = sheet->GetSSheetPointer();
    int col = 0, activeRow = 0;
    if (grid)
        SSGetActiveCell(grid, &col, &activeRow);
    CRowBlock target;
    switch (key) {
    case kKeyEnd:
        if (!GetLastBlock(target))
            return true;
        ClickRow(target.m_pSheet, col, target.m_iFirstRow);
        SSSetActiveCell(target.m_pSheet->GetSSheetPointer(), col, target.m_iLastRow);
        return true;
    case kKeyHome:
        if (!GetFirstBlock(target))
            return true;
        ClickRow(target.m_pSheet, col, target.m_iLastRow);
        SSSetActiveCell(target.m_pSheet->GetSSheetPointer(), col, target.m_iFirstRow);
        if (CSSheet* g = target.m_pSheet->GetSSheetPointer()) {
            int frozenCols = 0, frozenRows = 0;
            SSGetFreeze(g, &frozenCols, &frozenRows);
            SSShowCell(g, frozenCols + 1, frozenRows + 1, SS_SHOW_TOPLEFT);
        }
        return true;
    case kKeyUp:
    case kKeyDown: {
        CRowBlock current;
        if (m_iFocus >= 0 && m_iFocus < int(m_Selection.size()))
            current = m_Selection[size_t(m_iFocus)];
        else if (!FindBlockAtRow(sheet, activeRow, current))
            return true;
        const bool down = key == kKeyDown;
        if (down ? GetNextBlock(current, target) : GetPrevBlock(current, target)) {
            ClickRow(target.m_pSheet, col, down ? target.m_iFirstRow : target.m_iLastRow);
            ScrollToBlock(target, !down);
        } else {
            ClickRow(current.m_pSheet, col, down ? current.m_iFirstRow : current.m_iLastRow);
            EnsureVisible(down ? MS_SHOW_END : MS_SHOW_TOP, nullptr, {}, true, 0);
        }
        return true;
    }
    default:
        return false;
    }
}

// ---- Network items --------------------------------------------------------------------------

CDS_HydroMod* CSelProdPageBase::ItemModule(const Item& item)
{
    if (!item.second)
        return nullptr;
    if (item.first == epHydroMod)
        return static_cast<CDS_HydroMod*>(item.second);
    return static_cast<CHMComponent*>(static_cast<CDS_HydroMod::CBase*>(item.second))->GetpParent();
}

CData* CSelProdPageBase::ItemProduct(const Item& item)
{
    if (!item.second)
        return nullptr;
    if (item.first == epHydroMod)
        return static_cast<CDS_HydroMod*>(item.second)->GetKordelValveIDPtr().MP;
    return static_cast<CDS_HydroMod::CBase*>(item.second)->GetIDPtr().MP;
}

bool CSelProdPageBase::CompareItems(const Item& a, const Item& b)
{
    CDS_HydroMod* ma = ItemModule(a);
    CDS_HydroMod* mb = ItemModule(b);
    if (!ma || !mb || !m_pPageSetup)
        return false;
    const SSelProdOptions opts = Options();
    bool anyKey = false;
    for (int k = 0; k < PageSetup_struct::kOptionCount; ++k) {
        const int key = m_pPageSetup->GetOption(k);
        if (key == 0)
            continue;
        anyKey = true;
        auto text = [&](CDS_HydroMod* module, CData* product) -> QString {
            auto* kel = dynamic_cast<CDB_KelProduct*>(product);
            if (key == 1)
                return module->GetHMName();
            if (key == 2)
                return module->GetDescription();
            if (Contains(std::begin(kNameFields), std::end(kNameFields), key))
                return kel ? kel->GetName() : QString();
            if (key == 118) {
                const QString art = kel ? kel->GetArtNum() : QString();
                return opts.bLANUsed && opts.bHideKelArt ? LocalArticleNumber(art) : art;
            }
            return QString();
        };
        QString ta, tb;
        if (Contains(std::begin(kSizeFields), std::end(kSizeFields), key)) {
            auto* ka = dynamic_cast<CDB_KelProduct*>(ItemProduct(a));
            auto* kb = dynamic_cast<CDB_KelProduct*>(ItemProduct(b));
            if (ka && kb) {
                ta = ka->GetSize();
                tb = kb->GetSize();
            }
        } else {
            ta = text(ma, ItemProduct(a));
            tb = text(mb, ItemProduct(b));
        }
        if (const int c = CompareFolded(ta, tb); c != 0)
            return c < 0;
    }
    if (anyKey)
        return false;
    const auto rank = [](CDS_HydroMod* m) { return qint64(m->GetLevel() - 1000) * 1000 + m->GetPos(); };
    return rank(ma) < rank(mb);
}

void CSelProdPageBase::SortItems()
{
    if (!m_pPageSetup && m_pProject)
        m_pPageSetup = dynamic_cast<CDB_PageSetup*>(m_pProject->Get(QStringLiteral("PARAM_PAGESETUP")).MP);
    if (!m_pPageSetup || m_Items.empty())
        return;
    std::stable_sort(m_Items.begin(), m_Items.end(), [this](const Item& a, const Item& b) { return CompareItems(a, b); });
}

// ---- Column fitting -------------------------------------------------------------------------

void CSelProdPageBase::FitNaturalWidths(CSSheet* grid, CSheetInfo& info)
{
    // From the widths the page gave, widened to its texts; the rows its header freezes are
    // headings.
    for (const auto& [col, pixels] : info.ColumnWidths)
        SSSetColWidthInPixels(grid, col, pixels);
    int frozenCols = 0, frozenRows = 0;
    SSGetFreeze(grid, &frozenCols, &frozenRows);
    grid->FitColumnsToTexts(frozenRows + 1);
    for (auto& [col, pixels] : info.ColumnWidths)
        pixels = grid->GetColWidthInPixels(col);
}

int CSelProdPageBase::SheetsHeight() const
{
    int height = 0;
    for (const auto& [sheet, info] : m_SheetInfos)
        if (CSSheet* grid = sheet->GetSSheetPointer())
            height += grid->GetSheetSizeInPixels(false).Height();
    return height;
}

void CSelProdPageBase::StretchToWidth(CSSheet* grid, const CSheetInfo& info, const std::vector<int>& visible,
                                      int available, double ratio)
{
    // The margins take column 1's width scaled; the inner columns theirs, the last of them
    // what is left, so that the columns fill the width to the pixel.
    const auto widthOf = [&info](int col) {
        const auto it = info.ColumnWidths.find(col);
        return it == info.ColumnWidths.end() ? 0 : it->second;
    };
    const int margin = int(widthOf(1) * ratio);
    std::vector<int> inner;
    int used = 0;
    for (int col : visible) {
        if (col == 1 || col == info.iColumns - 1) {
            SSSetColWidthInPixels(grid, col, margin);
            used += margin;
        } else {
            inner.push_back(col);
        }
    }
    for (size_t i = 0; i < inner.size(); ++i) {
        const int pixels = i + 1 == inner.size() ? available - used : int(widthOf(inner[i]) * ratio);
        SSSetColWidthInPixels(grid, inner[i], pixels);
        used += pixels;
    }
}

void CSelProdPageBase::ResizeColumns(int width, int height)
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The sheets lie one below the other: together they may need the vertical bar.
    const int allHeight = SheetsHeight();
    for (auto& [sheet, info] : m_SheetInfos) {
        CSSheet* grid = sheet->GetSSheetPointer();
        if (!grid)
            continue;
        // Once: a later fit would read the texts a narrowing wrapped as their longest words.
        if (!info.bNaturalFitted) {
            FitNaturalWidths(grid, info);
            info.bNaturalFitted = true;
        }
        const CSheetRect full = grid->GetSheetSizeInPixels(false);
        int available = width;
        const bool tooLow = height < std::max(full.Height(), allHeight);
        if (tooLow)
            available -= scrollBar;
        std::vector<int> visible;
        int sum = 0;
        for (int col = 1; col <= info.iColumns - 1; ++col) {
            if (SSIsColHidden(grid, col))
                continue;
            const auto w = info.ColumnWidths.find(col);
            if (w == info.ColumnWidths.end())
                continue;
            visible.push_back(col);
            sum += w->second;
        }
        if (visible.empty() || sum <= 0)
            continue;
        if (m_bOnScreen && NarrowToWidth(grid, info, visible, available)) {
            // Rows grown by their wrapped lines may now need the vertical bar.
            if (!tooLow && height < grid->GetSheetSizeInPixels(false).Height())
                NarrowToWidth(grid, info, visible, available - scrollBar);
            grid->resize(width, height);
            continue;
        }
        const double ratio = std::max(1.0, double(available) / sum);
        if (ratio > 1.0) {
            grid->resize(available, height);
            StretchToWidth(grid, info, visible, available, ratio);
        } else {
            grid->resize(full.Width() + (tooLow ? scrollBar : 0), height);
            for (int col : visible)
                SSSetColWidthInPixels(grid, col, info.ColumnWidths[col]);
        }
    }
}
