/*
 * Answers the result view's questions by passing them to the selection list and evens out the
 * answers: without a list they become null, false, 0 or an empty image. The view walks a kind with
 * GetFirstProduct and then GetNextProduct, and runs a follow-up selection before it reads the list
 * that the follow-up fills. Regional switch and parallel limits come from the application and the
 * project database, not from the list.
 */
#include "indsel/views/pm/pmresultsource.h"

#include "app/quorraapp.h"
#include "catalogue/dromel.h"
#include "core/database.h"
#include "pressure/charts/pmcharts.h"
#include "pressure/charts/pmgauge.h"

#include <QChartView>
#include "pressure/select/selectpmlist.h"
#include "project/datastruct.h"
#include "project/techparam.h"

#include <limits>

CPMInputUser* CPMSelectListSource::GetInput() { return m_pList ? m_pList->GetpInputUser() : nullptr; }

CSelectedPMBase* CPMSelectListSource::GetFirstProduct(int kind)
{
    return m_pList ? m_pList->GetFirstProduct(kind) : nullptr;
}

CSelectedPMBase* CPMSelectListSource::GetNextProduct(int kind)
{
    return m_pList ? m_pList->GetNextProduct(kind) : nullptr;
}

bool CPMSelectListSource::HasProducts(int kind) { return m_pList && m_pList->HasProducts(kind); }

bool CPMSelectListSource::HasRejectedProducts(int kind) { return m_pList && m_pList->HasProductsInList(kind, true); }

// Slots from 100 up carry a kind: 106 asks for the cheapest product of kind 6, while 2 goes to the
// engine's ranking unchanged.
CSelectedPMBase* CPMSelectListSource::GetBestProduct(int slot)
{
    if (!m_pList)
        return nullptr;
    // The engine ranks the four solutions; a kind's own best is its cheapest proposal.
    if (slot >= 100)
        return m_pList->GetCheapestProduct(slot - 100);
    return m_pList->GetBestProduct(slot);
}

double CPMSelectListSource::GetBestRankValue(int slot)
{
    // The engine answers the largest double for a slot it does not know.
    const double value = m_pList ? m_pList->GetBestRankValue(slot) : 0;
    // Zero, negative values, NaN and the largest double all become 0, so the view has one value
    // for no ranking.
    return value > 0 && value < std::numeric_limits<double>::max() ? value : 0;
}

double CPMSelectListSource::GetPriceIndexBase() { return m_pList ? m_pList->GetPriceIndexBase() : 0; }

bool CPMSelectListSource::IsPMTypeOffered(const QString& typeID)
{
    // Just the membrane type can be refused; another ID, even an unknown one, counts as offered.
    return typeID != QLatin1String("PMT_EXPVSSLMBR_TAB") || m_bMembrane;
}

bool CPMSelectListSource::IsPriceIndexUsed() { return QORApp && QORApp->IsPMPriceIndexUsed(); }

int CPMSelectListSource::GetMaxInParallel(bool degassers)
{
    const CDS_TechnicalParameter* tech = CKelDatastruct::GetpTechParams(GetProjectDatabase());
    if (!tech)
        return -1;
    return tech->GetInt(degassers ? CDS_TechnicalParameter::eMaxNumberOfSkeloInParallel
                                  : CDS_TechnicalParameter::eMaxNumberOfVesselsInParallel);
}

int CPMSelectListSource::SelectUnitVessels(CSelectedPMBase* unit, int kind)
{
    if (!m_pList)
        return 0;
    if (kind == CSelectPMList::eCompressorVessels)
        return m_pList->SelectCompressorUnitVessels(unit);
    if (kind == CSelectPMList::ePumpVessels)
        return m_pList->SelectPumpUnitVessels(unit);
    return 0;
}

int CPMSelectListSource::SelectIntermediateVessels(CSelectedPMBase* vessel)
{
    // A negative answer is raised to 0, so the result can be used as a count.
    return m_pList ? std::max(0, m_pList->SelectIntermediateVessels(vessel)) : 0;
}

void CPMSelectListSource::SelectSkeloAndBrumo(CSelectedPMBase* chosen, bool degassers)
{
    // The engine's flag has the opposite sense: degassers true is passed on as false.
    if (m_pList)
        m_pList->SelectWaterQualityProducts(chosen, !degassers);
}

void CPMSelectListSource::SelectBrumoRefills(CSelectedPMBase* makeUp)
{
    if (!m_pList || !makeUp)
        return;
    // One of the two arguments stays null, which tells the engine whether to start from a set or
    // from a single device. A product of another type casts to null as well.
    if (auto* combination = dynamic_cast<CSelectedWaterTreatmentCombination*>(makeUp))
        m_pList->SelectRefillCartridges(nullptr, combination->GetSet());
    else
        m_pList->SelectRefillCartridges(dynamic_cast<const CDB_DromelBrumoSkelo*>(makeUp->GetProduct()), nullptr);
}

QWidget* CPMSelectListSource::DrawVesselPressureGraph(CSelectedPMBase* vessel, QWidget* parent)
{
    // The leading :: selects the free chart function; without it the name would find this method.
    return m_pList && vessel ? ::DrawVesselPressureGraph(*m_pList, vessel, parent) : nullptr;
}

QWidget* CPMSelectListSource::DrawDravanoChart(CDB_Dromel* unit, double targetPressure, double flow, QWidget* parent)
{
    // The unit charts need no selection list, so they are drawn even when the source has none.
    return unit ? DrawCompressorUnitGraph(unit, targetPressure, flow, parent) : nullptr;
}

QWidget* CPMSelectListSource::DrawMeltiroChart(CDB_Dromel* unit, double targetPressure, double flow, QWidget* parent)
{
    return unit ? DrawPumpUnitGraph(unit, targetPressure, flow, parent) : nullptr;
}

QImage CPMSelectListSource::DrawPressureGauge(double min, double first, double second, double max)
{
    return m_pList ? ::DrawPressureGauge(*m_pList, min, first, second, max) : QImage();
}
