/*
 * Writes one selection list of vessels as semicolon-separated text: a title, a heading line, then
 * one line of eleven fields per product, in the order the list hands them out.
 */
#include "pressure/select/selectpmlist.h"

#include "catalogue/vessel.h"
#include "core/filetxt.h"
#include "core/numformat.h"
#include "core/units.h"

void CSelectPMList::DumpVesselList(CFileTxt* pFile, int index, bool rejected)
{
    if (!pFile)
        return;
    pFile->WriteText(QStringLiteral("************Vessel List**************\n"));
    pFile->WriteText(QStringLiteral("Best; Not Prio; Nbre of Vssl; PTypeID; PFamID; Product ID;  Nominal Volume; "
                                    "VNDelta; IP; IP opt; WRopt \n"));
    for (CSelectedPMBase* p = GetFirstProductInOrder(index, rejected); p; p = GetNextProductInOrder(index, rejected)) {
        auto* selected = dynamic_cast<CSelectedVssl*>(p);
        const auto* vessel = selected ? dynamic_cast<const CDB_Vessel*>(p->GetProduct()) : nullptr;
        // The first product that isn't a vessel ends the dump instead of being skipped; lines
        // written before it stay.
        if (!vessel)
            break;
        // Each value copied at once: the formatter reuses its result.
        const auto value = [](int quantity, double v) { return QString(FormatPhysValue(quantity, v, true)); };
        // Six fields here and five below must match the eleven headings. The three IDs share one
        // arg call, which fills %4 to %6 in a single pass, so a percent sign in an ID isn't taken
        // for a placeholder.
        QString line = QStringLiteral("%1;%2;%3;%4;%5;%6;")
                           .arg(p->IsRejected(CSelectedPMBase::eBest) ? 1 : 0)
                           .arg(p->IsRejected(CSelectedPMBase::eNotPriority) ? 1 : 0)
                           .arg(selected->GetNbreOfVssl())
                           .arg(vessel->GetTypeIDPtr().ID, vessel->GetFamilyIDPtr().ID, vessel->GetID());
        line += value(PHYS_VOLUME, vessel->m_dNominalVolume) + u';' + value(PHYS_VOLUME, p->GetValue1()) + u';' +
                value(PHYS_PRESSURE, selected->GetInitialPressure()) + u';' +
                value(PHYS_PRESSURE, selected->GetIniPressOpt()) + u';' +
                value(PHYS_VOLUME, selected->GetWaterReserveOpt()) + u'\n';
        pFile->WriteText(line);
    }
}
