#pragma once
// A school's heating plant built into a project's network on the shipped catalogue: three modules
// and twelve circuits. *A: four radiator circuits on balancing valves, the valve of *A.2 locked
// by the designer; *B: three radiator circuits and the floor heating's injection circuit with its
// loop, the secondary side 10 K and 20 K below the project's water; *C: four two-way control
// circuits with their shut-off valves. Steel pipes, sized by the calculation (DN 20 and DN 25
// among them); the plant is computed. Its modules are named as the program numbers them ("*A",
// "*A.1", ...) or each by a long reference of its own, the circuits of a module telling each
// other apart only at the end ("East wing classroom radiator circuit 1", ...), none longer than
// the program's 40 characters.
//
// The build fails the running test (and leaves SSchoolPlant empty) where the catalogue or the
// project lacks a part; the caller checks HasFatalFailure() or the plant's floor.

#include "core/data.h"
#include "core/database.h"
#include "network/compute/kinds.h"
#include "network/components/pipes.h"
#include "network/components/termunit.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "project/waterchar.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

enum class ESchoolNames { Numbered, LongReferences };

struct SSchoolPlant {
    CDS_HydroMod* floor = nullptr;       // the injection circuit *B.4
    std::vector<CDS_HydroMod*> modules;  // all sixteen, in the order they were made
};

namespace school_plant_detail {

// The long references: the three modules, then each module's circuits by position.
inline QString LongReference(int top, int pos, int loop)
{
    static const char* const kModules[] = {"East wing classrooms", "West wing and gymnasium", "Assembly hall ventilation"};
    static const char* const kCircuits[] = {"East wing classroom radiator circuit", "West wing corridor radiator circuit",
                                            "Assembly hall air heater coil circuit"};
    if (pos == 0)
        return QString::fromLatin1(kModules[top - 1]);
    if (top == 2 && pos == 4)
        return loop ? QStringLiteral("Gymnasium floor heating loop") : QStringLiteral("Gymnasium floor heating injection");
    return QStringLiteral("%1 %2").arg(QLatin1String(kCircuits[top - 1])).arg(pos);
}

class CBuilder {
public:
    CBuilder(CKelDatastruct& project, CDataBase* catalogue, ESchoolNames names)
        : m_Project(project), m_pCatalogue(catalogue), m_eNames(names), m_pPiping(project.GetTable(QStringLiteral("PIPING_TAB")))
    {
    }

    // A module or circuit of the scheme and class under the parent (the network when null) at the
    // position, its pipes of the length, a circuit's terminal unit at the flow and Dp. Null, with
    // a failure, when it could not be made.
    CDS_HydroMod* Node(CDS_HydroMod* parent, int pos, bool module, double qM3h, double dpKPa, double length,
                       const char* scheme = "DC_BV", const char* cls = "CDS_HydroMod")
    {
        IDPTR ref;
        if (!m_pPiping || !m_Project.CreateObject(ref, QLatin1String(cls))) {
            ADD_FAILURE() << "no " << cls << " made in the project";
            return nullptr;
        }
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        if (!hm) {
            ADD_FAILURE() << cls << " is no module";
            return nullptr;
        }
        CTable* under = parent ? static_cast<CTable*>(parent) : m_pPiping;
        under->Insert(ref, true);
        hm->SetLevel(parent ? parent->GetLevel() + 1 : 0);
        hm->SetPos(pos);
        hm->SetSchemeIDPtr(FollowRef(QLatin1String(scheme), m_pCatalogue), true);
        hm->CreatePipes(false, ePipePrim | ePipeDistS | ePipeDistR);
        hm->SetModule(module);
        hm->CreateTermUnit();
        for (CPipes* p : {hm->GetpCircuitPipe(), hm->GetpDistrSupplyPipe(), hm->GetpDistrReturnPipe()}) {
            if (p) {
                p->SetIDPtr(FollowRef(QStringLiteral("STEEL_GEN_20"), m_pCatalogue), false);
                p->SetLength(length, false);
            }
        }
        if (!module) {
            hm->GetpTermUnit()->SetQ(qM3h / 3600, false);
            hm->GetpTermUnit()->SetDp(etudpDp, dpKPa * 1000, 0, false);
        }
        hm->SetHMName(Name(parent, pos));
        hm->SetModuleStatus(kTicked);
        hm->SetUid(m_Project.GetpPrjParams()->TakeNextModuleUid());
        hm->SetInitialized(true);
        m_Plant.modules.push_back(hm);
        return hm;
    }

    void Build()
    {
        // Water at the project's temperature, its properties from the catalogue as a file that is
        // read again gives them.
        auto* water = dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PROJ_WC")).MP);
        ASSERT_TRUE(water && water->UpdateFluidProps(water->GetpWC()->GetTemp(), -1.0));
        CDS_HydroMod* a = Node(nullptr, 1, true, 0, 0, 12);
        CDS_HydroMod* b = Node(nullptr, 2, true, 0, 0, 18);
        CDS_HydroMod* c = Node(nullptr, 3, true, 0, 0, 25);
        ASSERT_TRUE(a && b && c);
        const double radiators[] = {0.35, 0.42, 0.28, 0.50};
        CDS_HydroMod* locked = nullptr;
        for (int i = 0; i < 4; ++i) {
            CDS_HydroMod* r = Node(a, i + 1, false, radiators[i], 6 + i, 6 + 2 * i);
            ASSERT_TRUE(r);
            if (i == 1)
                locked = r;
        }
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(Node(b, i + 1, false, radiators[3 - i], 7, 5 + 3 * i));
        CDS_HydroMod* floor = Node(b, 4, true, 0, 0, 8, "2WINJ_BV1", "CDS_Hm2WInj");
        ASSERT_TRUE(floor && floor->GetpCV() && floor->GetpBv() && floor->GetpSecBv() && floor->GetpPump());
        auto* inj = dynamic_cast<CDS_HmInj*>(floor);
        ASSERT_TRUE(inj);
        const double tp = floor->GetpWC()->GetTemp();
        inj->SetSecSupplyTemp(tp - 10);
        inj->SetSecReturnTemp(tp - 20);
        ASSERT_TRUE(Node(floor, 1, false, 0.43, 15, 40));
        for (int i = 0; i < 4; ++i) {
            CDS_HydroMod* w = Node(c, i + 1, false, 0.3 + 0.1 * i, 5, 4 + i, "2WD_BV1", "CDS_Hm2W");
            ASSERT_TRUE(w && w->GetpCV() && w->GetpBv() && (w->GetpSupplySV() || w->GetpReturnSV()));
        }
        ASSERT_EQ(m_Plant.modules.size(), 16u);
        ASSERT_TRUE(m_Project.ComputeAllInstallation());
        locked->SetLock(eBVprim, true, false, true);
        ASSERT_TRUE(m_Project.ComputeAllInstallation());
        m_Plant.floor = floor;
    }

    SSchoolPlant Plant() const { return m_Plant.floor ? m_Plant : SSchoolPlant(); }

private:
    static constexpr quint8 kTicked = 0x4;

    QString Name(CDS_HydroMod* parent, int pos) const
    {
        if (m_eNames == ESchoolNames::Numbered)
            return parent ? QStringLiteral("*%1.%2").arg(parent->GetHMName().mid(1)).arg(pos)
                          : QStringLiteral("*%1").arg(QChar(u'A' + pos - 1));
        // A module of the network, a circuit of one of them, or the floor heating's loop.
        if (!parent)
            return LongReference(pos, 0, 0);
        if (parent->GetLevel() == 0)
            return LongReference(parent->GetPos(), pos, 0);
        return LongReference(2, 4, 1);
    }

    CKelDatastruct& m_Project;
    CDataBase* m_pCatalogue;
    ESchoolNames m_eNames;
    CTable* m_pPiping;
    SSchoolPlant m_Plant;
};

} // namespace school_plant_detail

// The school built under the project's network from the catalogue's schemes and pipe series.
inline void BuildSchoolPlant(CKelDatastruct& project, CDataBase* catalogue, SSchoolPlant& plant,
                             ESchoolNames names = ESchoolNames::Numbered)
{
    school_plant_detail::CBuilder builder(project, catalogue, names);
    builder.Build();
    plant = builder.Plant();
}
