#pragma once
// The school's heating plant on the shipped catalogue, as the instrument suites and the road of a
// commissioning day build it, and its design read field by field. Three modules and twelve
// circuits: *A four radiator circuits on balancing valves (the valve of *A.2 locked by its
// designer), *B three radiator circuits and the floor heating's injection circuit *B.4 feeding
// its loop *B.4.1, *C four two-way control circuits with their shut-off valves. The catalogue and
// the user's pipes are the process-wide databases; the project is in calculation mode. Its
// modules are named as the program numbers them ("*A", "*A.1", ...) or each by a long reference of
// its own, the circuits of a module telling each other apart only at the end ("East wing
// classroom radiator circuit 1", ...), none longer than the program's 40 characters.

#include "core/binstream.h"
#include "core/data.h"
#include "core/database.h"
#include "core/table.h"
#include "network/components/pipes.h"
#include "network/components/termunit.h"
#include "network/compute/kinds.h"
#include "network/module/hydromod.h"
#include "project/datastruct.h"
#include "project/prjparams.h"
#include "project/waterchar.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace school {

enum class Names { Numbered, LongReferences };

// The long reference of a module (pos 0) or of a circuit of the top module at its position; the
// floor heating's injection circuit is *B.4 and its loop *B.4.1.
inline QString LongReference(int top, int pos, bool loop = false)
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

// Every module under the table, depth first.
inline std::vector<CDS_HydroMod*> Modules(CTable* piping)
{
    std::vector<CDS_HydroMod*> out;
    std::function<void(CTable*)> walk = [&](CTable* t) {
        for (int i = 0; i < t->GetChildren().GetCount(); ++i) {
            if (auto* m = dynamic_cast<CDS_HydroMod*>(t->GetChildren().At(i))) {
                out.push_back(m);
                walk(m);
            }
        }
    };
    if (piping)
        walk(piping);
    return out;
}

// The module of the name; null when none.
inline CDS_HydroMod* Module(CTable* piping, const QString& name)
{
    for (CDS_HydroMod* m : Modules(piping))
        if (m->GetHMName() == name)
            return m;
    return nullptr;
}

// Builds the school into the project's empty network; an empty text when done, else what failed.
// The network is computed and *A.2's valve locked after the first calculation.
inline QString Build(CKelDatastruct& project, Names names = Names::Numbered)
{
    CTable* piping = project.GetTable(QStringLiteral("PIPING_TAB"));
    if (!piping || piping->GetChildren().GetCount() != 0)
        return QStringLiteral("no empty network");
    // Water at the project's temperature, its properties from the catalogue as a file that is
    // read again gives them.
    auto* water = dynamic_cast<CDS_WaterCharacteristic*>(project.Get(QStringLiteral("PROJ_WC")).MP);
    if (!water || !water->UpdateFluidProps(water->GetpWC()->GetTemp(), -1.0))
        return QStringLiteral("no project fluid");
    constexpr double kM3h = 1.0 / 3600;
    constexpr quint8 kTicked = 0x4;
    QString failed;
    const auto node = [&](CTable* parent, int pos, bool module, double qM3h, double dpKPa, double length,
                          const char* scheme = "DC_BV", const char* cls = "CDS_HydroMod") -> CDS_HydroMod* {
        IDPTR ref;
        if (!project.CreateObject(ref, QLatin1String(cls))) {
            failed = QLatin1String(cls);
            return nullptr;
        }
        auto* hm = dynamic_cast<CDS_HydroMod*>(ref.MP);
        CTable* table = parent ? parent : piping;
        table->Insert(ref, true);
        auto* up = dynamic_cast<CDS_HydroMod*>(parent);
        hm->SetLevel(up ? up->GetLevel() + 1 : 0);
        hm->SetPos(pos);
        hm->SetSchemeIDPtr(FollowRef(QLatin1String(scheme), GetCatalogueDatabase()), true);
        hm->CreatePipes(false, ePipePrim | ePipeDistS | ePipeDistR);
        hm->SetModule(module);
        hm->CreateTermUnit();
        for (CPipes* p : {hm->GetpCircuitPipe(), hm->GetpDistrSupplyPipe(), hm->GetpDistrReturnPipe()}) {
            if (p) {
                p->SetIDPtr(FollowRef(QStringLiteral("STEEL_GEN_20"), GetUserPipeDatabase()), false);
                p->SetLength(length, false);
            }
        }
        if (!module) {
            hm->GetpTermUnit()->SetQ(qM3h * kM3h, false);
            hm->GetpTermUnit()->SetDp(etudpDp, dpKPa * 1000, 0, false);
        }
        if (names == Names::Numbered)
            hm->SetHMName(up ? QStringLiteral("*%1.%2").arg(up->GetHMName().mid(1)).arg(pos)
                             : QStringLiteral("*%1").arg(QChar(u'A' + pos - 1)));
        else
            hm->SetHMName(!up                     ? LongReference(pos, 0)
                          : up->GetLevel() == 0 ? LongReference(up->GetPos(), pos)
                                                : LongReference(2, 4, true));
        hm->SetModuleStatus(kTicked);
        hm->SetUid(project.GetpPrjParams()->TakeNextModuleUid());
        hm->SetInitialized(true);
        return hm;
    };
    CDS_HydroMod* a = node(nullptr, 1, true, 0, 0, 12);
    CDS_HydroMod* b = node(nullptr, 2, true, 0, 0, 18);
    CDS_HydroMod* c = node(nullptr, 3, true, 0, 0, 25);
    if (!a || !b || !c)
        return failed;
    const double radiators[] = {0.35, 0.42, 0.28, 0.50};
    CDS_HydroMod* locked = nullptr;
    for (int i = 0; i < 4; ++i) {
        CDS_HydroMod* r = node(a, i + 1, false, radiators[i], 6 + i, 6 + 2 * i);
        if (i == 1)
            locked = r;
    }
    for (int i = 0; i < 3; ++i)
        node(b, i + 1, false, radiators[3 - i], 7, 5 + 3 * i);
    CDS_HydroMod* floor = node(b, 4, true, 0, 0, 8, "2WINJ_BV1", "CDS_Hm2WInj");
    auto* inj = dynamic_cast<CDS_HmInj*>(floor);
    if (!floor || !inj || !floor->GetpCV() || !floor->GetpBv() || !floor->GetpSecBv() || !floor->GetpPump())
        return QStringLiteral("the floor heating's injection circuit lacks a component");
    const double tp = floor->GetpWC()->GetTemp();
    inj->SetSecSupplyTemp(tp - 10);
    inj->SetSecReturnTemp(tp - 20);
    node(floor, 1, false, 0.43, 15, 40);
    for (int i = 0; i < 4; ++i) {
        CDS_HydroMod* w = node(c, i + 1, false, 0.3 + 0.1 * i, 5, 4 + i, "2WD_BV1", "CDS_Hm2W");
        if (!w || !w->GetpCV() || !w->GetpBv() || !(w->GetpSupplySV() || w->GetpReturnSV()))
            return QStringLiteral("*C.%1 lacks a component").arg(i + 1);
    }
    if (!failed.isEmpty())
        return failed;
    if (Modules(piping).size() != 16)
        return QStringLiteral("%1 modules").arg(Modules(piping).size());
    if (!project.ComputeAllInstallation())
        return QStringLiteral("the first calculation failed");
    if (!locked)
        return QStringLiteral("no *A.2");
    locked->SetLock(eBVprim, true, false, true);
    if (!project.ComputeAllInstallation())
        return QStringLiteral("the calculation after the lock failed");
    return QString();
}

// Each module's own fields as its dump lists them (class, components, pipes with their series,
// sizes, flows and fittings, settings, locks, terminal unit, pump), keyed by module name; without
// fittings, those of the pipes are left out (the calculation makes their connection entries).
inline std::map<QString, QStringList> Fields(CTable* piping, bool fittings = true)
{
    std::map<QString, QStringList> out;
    for (CDS_HydroMod* m : Modules(piping)) {
        CBinOStream dump;
        m->DropData(dump, 0);
        const QStringList lines = QString::fromUtf8(dump.Data()).split(u'\n');
        QStringList own {QStringLiteral("class = ") + m->GetClassName()};
        qsizetype fittingDepth = -1;
        for (const QString& line : lines) {
            if (line.isEmpty())
                break; // the children follow
            const qsizetype depth = line.size() - line.trimmed().size();
            if (fittingDepth >= 0 && depth > fittingDepth)
                continue;
            fittingDepth = !fittings && line.trimmed() == QLatin1String("Singularity list") ? depth : -1;
            own << line;
        }
        if (auto* inj = dynamic_cast<CDS_HmInj*>(m))
            own << QStringLiteral("secondary = %1 / %2").arg(inj->GetSecSupplyTemp()).arg(inj->GetSecReturnTemp());
        out[m->GetHMName()] = own;
    }
    return out;
}

// The fields that differ, module by module, as "module: before -> after".
inline QStringList Differences(const std::map<QString, QStringList>& before, const std::map<QString, QStringList>& after)
{
    QStringList out;
    for (const auto& [name, fields] : before) {
        const auto it = after.find(name);
        if (it == after.end()) {
            out << name + QStringLiteral(": missing");
            continue;
        }
        const qsizetype n = std::max(fields.size(), it->second.size());
        for (qsizetype i = 0; i < n; ++i) {
            const QString was = i < fields.size() ? fields[i] : QString();
            const QString is = i < it->second.size() ? it->second[i] : QString();
            if (was != is)
                out << QStringLiteral("%1: %2 -> %3").arg(name, was.trimmed(), is.trimmed());
        }
    }
    for (const auto& [name, fields] : after)
        if (!before.count(name))
            out << name + QStringLiteral(": new");
    return out;
}

// The fields up to each module's measurement records, which its dump lists last ("Measuring
// data:" or "There is no measuring data" on), the count of modules that had any in *measured.
inline std::map<QString, QStringList> WithoutMeasurements(std::map<QString, QStringList> fields, int* measured = nullptr)
{
    int n = 0;
    for (auto& [name, lines] : fields) {
        qsizetype at = lines.indexOf(QStringLiteral("Measuring data:"));
        n += at >= 0;
        if (at < 0)
            at = lines.indexOf(QStringLiteral("There is no measuring data"));
        if (at >= 0)
            lines = lines.mid(0, at);
    }
    if (measured)
        *measured = n;
    return fields;
}

} // namespace school
