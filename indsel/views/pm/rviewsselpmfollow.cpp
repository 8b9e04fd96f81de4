// What a choice in the pressure-maintenance view builds besides the product sheets: the chosen
// product's accessory sheet, the accessories a water-treatment combination's two devices share,
// the water make-up rebuilt after a degasser choice, and the graphs of the tools pane.
#include "indsel/views/pm/rviewsselpm.h"

#include "catalogue/dromel.h"
#include "catalogue/product.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "core/sortedlist.h"
#include "indsel/views/pm/pmresultsource.h"
#include "platform/ui/ssgrid.h"
#include "pressure/model/pminputuser.h"
#include "pressure/select/selectedpm.h"
#include "pressure/select/selectpmlist.h"
#include "selection/keldatabase.h"
#include "ui/ssheet.h"

#include <QPixmap>
#include <QWidget>

namespace {

// The selectable accessories of a rule table as the view lists them.
constexpr int kPmAccessoryContext = 1;
constexpr quint32 kPmAccessoryTitleBack = 0xB4B4B4; // RGB(180, 180, 180)
// Functions bits of a unit: it makes up water, it is a compressor unit, a pump unit.
constexpr int kPmMakesUpWater = 0x2;
constexpr int kPmCompressorFunction = 0x4;
constexpr int kPmPumpFunction = 0x8;

// The rule table of a water-treatment combination: the first device's table reduced to the
// accessories and rules the second one's holds too. It stays outside the product database (no
// database, no owner table, no index entry), and its children keep their own owner tables, so
// building it changes nothing of the catalogue.
class CPMCommonRuledTable : public CDB_RuledTable {
public:
    CPMCommonRuledTable() : CDB_RuledTable(nullptr, QStringLiteral("RULEDTABLEMERGED")) {}

    // Either table may be null: one table is copied as it is, none leaves the table empty.
    void Build(CDB_RuledTableBase* first, CDB_RuledTableBase* second)
    {
        if (!first)
            std::swap(first, second);
        if (!first)
            return;
        const CDataIndex& children = first->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i)
            if (!second || second->GetIDPtr(children.At(i)->GetID()).MP)
                Insert(children.At(i)->GetIDPtr(), false);
        m_iExclusive = first->IsExclusive() && (!second || second->IsExclusive()) ? 1 : 0;
        for (int m = 0; m < eRuleMapCount; ++m)
            for (const auto& [key, entry] : first->GetRuleMap(m))
                if (!second || second->HasRule(key, entry, m, true))
                    m_Rules[m].emplace(key, entry);
        for (const auto& [ref, flag] : first->GetByPairMap())
            if (GetIDPtr(ref.ID).MP)
                SetFlag(m_ByPair, ref, flag);
        for (const auto& [ref, flag] : first->GetDistributedMap())
            if (GetIDPtr(ref.ID).MP)
                SetFlag(m_Distributed, ref, flag);
    }
};

CDB_RuledTableBase* PmAccessoryGroupOf(const IDPTR& product)
{
    auto* p = dynamic_cast<CDB_Product*>(product.MP);
    return p ? dynamic_cast<CDB_RuledTableBase*>(p->GetAccessoryGroupIDPtr().MP) : nullptr;
}

} // namespace

// ---- Choices read back ----------------------------------------------------------------------

bool CRViewSSelPM::GetSelectedProduct(int id, int parentId, CDB_Product** product, long* row,
                                      CSelectedPMBase** selected)
{
    CSheetDescription* sheet = GetSheet(id, parentId);
    if (!sheet || !product)
        return false;
    *product = nullptr;
    if (row)
        *row = 0;
    if (selected)
        *selected = nullptr;
    qintptr value = 0;
    if (!sheet->GetUserVariable(SV_SELECTED_PRODUCT, &value) || !value)
        return false;
    auto* cell = reinterpret_cast<CCellDescriptionProduct*>(value);
    *product = dynamic_cast<CDB_Product*>(cell->GetProduct());
    auto* proposal = reinterpret_cast<CSelectedPMBase*>(cell->GetUserParam());
    if (row)
        *row = cell->GetRow();
    if (selected)
        *selected = proposal;
    return *product || (selected && proposal);
}

bool CRViewSSelPM::GetSelectedVessel(CDB_Product** product, int* id, long* row, CSelectedPMBase** selected)
{
    if (id)
        *id = -1;
    for (int sheet : {kVesselSheet, kMembraneSheet, kDravanoVesselSheet, kMeltiroVesselSheet})
        if (GetSelectedProduct(sheet, -1, product, row, selected)) {
            if (id)
                *id = sheet;
            return true;
        }
    return false;
}

const std::vector<CCDBCheckboxAccessory*>& CRViewSSelPM::GetAccessoryBoxes(int baseId) const
{
    static const std::vector<CCDBCheckboxAccessory*> none;
    return baseId >= 0 && baseId < kSheetCount ? m_AccessoryBoxes[size_t(baseId)] : none;
}

CDB_RuledTableBase* CRViewSSelPM::GetMergedRuleTable() const { return m_pMergedRules.get(); }

// ---- Accessory sheets -----------------------------------------------------------------------

void CRViewSSelPM::FillAccessorySheet(int accessoryId, int mainId, int parentId, int titleId, CDB_Product* product,
                                      CRankList* list, CDB_RuledTableBase* rules)
{
    const int parentBase = BaseId(parentId);
    if (GetAccessorySheetId(parentBase) != BaseId(accessoryId))
        return;
    CRankList own;
    if (!list) {
        if (!product)
            return;
        if (!rules)
            rules = dynamic_cast<CDB_RuledTableBase*>(product->GetAccessoryGroupIDPtr().MP);
        CKelDatabase* db = GetpKELDB();
        if (!rules || !db)
            return;
        db->GetAccessoryList(&own, rules, kPmAccessoryContext);
        list = &own;
    }
    CSheetDescription* parent = GetSheet(parentBase, mainId);
    CSSheet* parentGrid = parent ? parent->GetSSheetPointer() : nullptr;
    if (!parentGrid || list->GetCount() < 1)
        return;
    SAccessorySheet layout;
    layout.sheetId = GetSheetId(BaseId(accessoryId), mainId);
    layout.after = GetSheetId(GetPreviousSheetId(BaseId(accessoryId), mainId), mainId);
    layout.titleId = titleId;
    // Columns 2 and 3 share the product sheet's width less its button and pointer columns.
    layout.margin = parentGrid->GetColWidthInPixels(1);
    layout.width = parentGrid->GetSheetSizeInPixels(false).Width() - layout.margin
                   - parentGrid->GetColWidthInPixels(SSGetMaxCols(parentGrid));
    CCDButtonExpandCollapseGroup* button = nullptr;
    CSheetDescription* sheet =
        FillAccessoryItemSheet(layout, *list, rules, m_AccessoryBoxes[size_t(parentBase)], button);
    if (!sheet)
        return;
    sheet->SetOwnerValue(0, mainId);
    sheet->SetOwnerValue(1, parent->GetSheetID());
    // Every accessory title of this view is light grey, whatever the sheet before it.
    sheet->GetSSheetPointer()->SetBackColor(2, 2, 3, 2, kPmAccessoryTitleBack, false);
    sheet->SetUserVariable(SV_TITLE_BACK_COLOR, kPmAccessoryTitleBack);
    m_GroupButtons[size_t(BaseId(accessoryId))] = button;
}

void CRViewSSelPM::BuildBrumoSetAccessoryList(CDB_Set* set, CRankList* list, CDB_RuledTableBase** rules)
{
    if (rules)
        *rules = nullptr;
    if (!set || !list)
        return;
    CDB_RuledTableBase* first = PmAccessoryGroupOf(set->GetFirstIDPtr());
    CDB_RuledTableBase* second = PmAccessoryGroupOf(set->GetSecondIDPtr());
    auto merged = std::make_unique<CPMCommonRuledTable>();
    merged->Build(first, second);
    // The boxes of the previous combination went with its sheet before this one is built.
    m_pMergedRules = std::move(merged);
    m_pMergedOwnRules = first ? first : second;
    if (CKelDatabase* db = GetpKELDB())
        db->GetAccessoryList(list, m_pMergedRules.get(), kPmAccessoryContext);
    if (rules)
        *rules = m_pMergedRules.get();
}

// ---- Degasser and water make-up -------------------------------------------------------------

void CRViewSSelPM::OnSkeloChanged(CSelectedPMBase* degasser, int mainId)
{
    if (!m_pSource || !Input())
        return;
    UnselectProduct(kBrumoSheet, mainId);
    const int brumo = GetSheetId(kBrumoSheet, mainId);
    const bool hadBrumo = Sheets().HasSheetDescription(brumo);
    if (hadBrumo) {
        ClearFocus();
        Sheets().RemoveSheetDescription(brumo);
    }
    // A stored selection chosen again shows no make-up sheet it did not have.
    if (m_bChoosingEdited && !hadBrumo)
        return;
    auto* skelo = dynamic_cast<CSelectedSkelo*>(degasser);
    auto* device = skelo ? dynamic_cast<CDB_Dromel*>(skelo->GetProduct()) : nullptr;
    if (device && (device->m_iFunctions & kPmMakesUpWater))
        return;
    CSelectedPMBase* proposal = degasser;
    if (!degasser && mainId >= 0) {
        CDB_Product* product = nullptr;
        GetSelectedProduct(mainId, mainId, &product, nullptr, &proposal);
    }
    m_pSource->SelectSkeloAndBrumo(proposal, false);
    FillSkeloOrBrumo(CSelectPMList::eMakeUp, mainId, proposal, nullptr, false);
}

// ---- Graphs ---------------------------------------------------------------------------------

bool CRViewSSelPM::ShowGraphs(QWidget* chart, const QImage& gauge)
{
    if (!chart || gauge.isNull() || !m_pGraphs) {
        delete chart;
        return false;
    }
    m_pGraphs->ClearData();
    if (!m_pGraphs->AddChart(chart))
        delete chart;
    m_pGraphs->AddBitmap(QPixmap::fromImage(gauge));
    FitGraphsPane();
    return true;
}

bool CRViewSSelPM::ShowVesselGraphs(CSelectedPMBase* vessel)
{
    auto* proposal = dynamic_cast<CSelectedVssl*>(vessel);
    CPMInputUser* input = Input();
    if (!proposal || !input || !m_pGraphs)
        return false;
    QWidget* chart = m_pSource->DrawVesselPressureGraph(proposal, nullptr);
    if (!chart)
        return false;
    const QImage gauge = m_pSource->DrawPressureGauge(input->GetMinimumPressure(), proposal->GetIniPressOpt(),
                                                      input->GetFinalPressure(),
                                                      input->GetSafetyValveResponsePressure());
    return ShowGraphs(chart, gauge);
}

bool CRViewSSelPM::ShowUnitGraphs(CDB_Dromel* unit, int function)
{
    CPMInputUser* input = Input();
    if (!unit || !input || !m_pGraphs || !(unit->m_iFunctions & function))
        return false;
    const int type = unit->GetDromelType();
    const double target = input->GetTargetPressure(type);
    const double flow = input->ComputeEqualizationFlow();
    QWidget* chart = function == kPmCompressorFunction ? m_pSource->DrawDravanoChart(unit, target, flow, nullptr)
                                                       : m_pSource->DrawMeltiroChart(unit, target, flow, nullptr);
    if (!chart)
        return false;
    const QImage gauge = m_pSource->DrawPressureGauge(input->GetMinimumPressure(), input->GetInitialPressure(),
                                                      input->GetUnitFinalPressure(type),
                                                      input->GetSafetyValveResponsePressure());
    return ShowGraphs(chart, gauge);
}

bool CRViewSSelPM::ShowDravanoGraphs(CDB_Dromel* unit) { return ShowUnitGraphs(unit, kPmCompressorFunction); }

bool CRViewSSelPM::ShowMeltiroGraphs(CDB_Dromel* unit) { return ShowUnitGraphs(unit, kPmPumpFunction); }
