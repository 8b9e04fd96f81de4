/*
 * Describes a control valve by its flow figures, its rangeability text and its references to a
 * close-off curve, an actuator group, an adapter group and control properties. Queries resolve
 * those references when called and test the class of the object found, so a missing or unsuitable
 * one leads to a fallback answer. From them the code derives the fail-safe behaviour, the
 * actuators that fit and the adapter between valve and actuator. The text and binary forms hold
 * the regulating valve's part first and then this class's values in a fixed order, which readers
 * and writers must share.
 */
#include "catalogue/controlvalve.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/characteristic.h"
#include "catalogue/controlprops.h"
#include "catalogue/bodylines.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/textdb.h"
#include "core/textwriter.h"

#include <set>

TV_IMPLEMENT_CLASS(CDB_ControlValve)

using namespace bodylines;

namespace {
// Read accepts versions 1 up to this one. Versions 2 and 3 have the same layout in this class's
// part.
constexpr quint8 kControlValveVersion = 3;

// Text ids of the fail-safe functions.
constexpr int kIdsFailSafeClosing = 23726;
constexpr int kIdsFailSafeOpening = 23727;
constexpr int kIdsFailSafeNone = 23728;

// The number of a rangeability text such as ">100": '>' signs do not count. The text body and
// the binary record take it alike, so that a record reads back the number the source gave.
double RangeabilityNumber(QString text)
{
    text.remove(u'>');
    return LeadingNumber(text);
}

// The names are symbolic constants that the text reader evaluates through the database. An empty
// result tells WriteText to fall back to the number.
QString AdapterListModeName(int mode)
{
    switch (mode) {
    case CDB_ControlValve::eCVAdapterListNA:
        return QStringLiteral("#eCVAdapterListNA");
    case CDB_ControlValve::eCVAdapterListNormal:
        return QStringLiteral("#eCVAdapterListNormal");
    case CDB_ControlValve::eCVAdapterListSpecial:
        return QStringLiteral("#eCVAdapterListSpecial");
    default:
        return QString();
    }
}

// Closing and opening swap when the valve's fail-safe direction is 0.
int SwapFailSafe(int function) { return function == 1 ? 2 : (function == 2 ? 1 : function); }

// Null for a null pointer, for an object of another class and for an accessory that is not
// selectable, so callers need one test.
CDB_Accessory* SelectableAccessory(CData* p)
{
    auto* pAcc = dynamic_cast<CDB_Accessory*>(p);
    return pAcc && pAcc->IsSelectable() ? pAcc : nullptr;
}
} // namespace

CDB_ControlValve::CDB_ControlValve(CDataBase* pDB, const QString& ID) : CDB_RegulatingValve(pDB, ID) {}
CDB_ControlValve::~CDB_ControlValve() = default;

// The ID is cut first, so that it is compared in the form in which it is stored. Setting the same
// ID again returns early and does not mark the database modified.
void CDB_ControlValve::SetIDOf(IDPTR& ref, const QString& ID)
{
    const QString id = CutID(ID);
    if (id == ref.ID)
        return;
    SetRef(ref, id);
    MarkModified();
}

// Text and number must change together, as the number is derived from the text: >100 is kept for
// display and gives 100 for calculation.
void CDB_ControlValve::SetRangeabilityText(const QString& text)
{
    if (text == m_RangeabilityText)
        return;
    m_RangeabilityText = text;
    m_dRangeability = RangeabilityNumber(text);
    MarkModified();
}

CDB_ControlProperties* CDB_ControlValve::GetCtrlProp() const
{
    return dynamic_cast<CDB_ControlProperties*>(GetCtrlPropIDPtr().MP);
}

CDB_CloseOffChar* CDB_ControlValve::GetCloseOffChar() const
{
    return dynamic_cast<CDB_CloseOffChar*>(GetCloseOffCharIDPtr().MP);
}

// The maximum of the first characteristic curve takes precedence over the stored Kvs, which serves
// valves without a characteristic or with one that has no curves.
double CDB_ControlValve::GetKvs() const
{
    const CDB_ValveCharacteristic* p = GetValveCharacteristic();
    if (p && p->GetNumberOfCurves() != 0)
        return p->GetKvMax(0);
    return m_dKvs;
}

// Without control properties both this and IsBCv are false, so one is not simply the negation of
// the other.
bool CDB_ControlValve::IsCv() const
{
    const CDB_ControlProperties* p = GetCtrlProp();
    return IsClass(CDB_ControlValve::StaticClassName()) && p && p->GetSecondCode() == 1;
}

bool CDB_ControlValve::IsBCv() const
{
    const CDB_ControlProperties* p = GetCtrlProp();
    return IsClass(CDB_ControlValve::StaticClassName()) && p && p->GetSecondCode() != 1;
}

// Second code 3 selects the BCVACTSET_TAB sets; every other code, and a valve without control
// properties, uses CVACTSET_TAB. Null without a database or when the ID does not name a table set.
CTableSet* CDB_ControlValve::GetActrSetTab() const
{
    if (!GetDB())
        return nullptr;
    const CDB_ControlProperties* p = GetCtrlProp();
    const QString ID = p && p->GetSecondCode() == 3 ? QStringLiteral("BCVACTSET_TAB") : QStringLiteral("CVACTSET_TAB");
    return dynamic_cast<CTableSet*>(GetDB()->Get(ID).MP);
}

// Classifies the valve by the ID of the table that owns it, not by its control properties. A valve
// without an owner table, or in a table not listed here, gets eCvTableNone.
int CDB_ControlValve::GetCvTableType() const
{
    const CTable* pOwner = GetOwnerTable();
    if (!pOwner)
        return eCvTableNone;
    static const std::pair<const char*, int> kTables[] = {
        {"CTRLVALV_TAB", eCvTableCv},       {"BALCTRLVALV_TAB", eCvTableBCv},      {"PICTRLVALV_TAB", eCvTablePICv},
        {"TRVALV_TAB", eCvTableTrv},        {"DPCBALCTRLVALV_TAB", eCvTableDpCBCv},
    };
    for (const auto& [ID, type] : kTables)
        if (pOwner->GetID() == QLatin1String(ID))
            return type;
    return eCvTableNone;
}

QString CDB_ControlValve::GetRangeabilityStr() const
{
    // A text whose number is not positive, such as an empty one, is shown as a dash.
    return m_dRangeability > 0 ? m_RangeabilityText : QStringLiteral("-");
}

// Field 4 of the control properties: 1 means that the valve follows the actuator, 0 that it moves
// the opposite way. Other values, and the -1 given without properties, leave the direction
// undefined.
int CDB_ControlValve::FailSafeDirection() const
{
    const CDB_ControlProperties* p = GetCtrlProp();
    return p ? p->GetValue(4) : -1;
}

// Turns the actuator's fail-safe function into the valve's, where 1 is closing, 2 opening and 0
// none. With direction 0 an actuator function of 1 gives 2 at the valve, while 0 stays 0.
// Out-of-range input, missing properties and an undefined direction all give 0.
int CDB_ControlValve::GetValveFailSafe(int actuatorFailSafe) const
{
    if (actuatorFailSafe < 0 || actuatorFailSafe > 2 || !GetCtrlProp())
        return 0;
    switch (FailSafeDirection()) {
    case 1:
        return actuatorFailSafe;
    case 0:
        return SwapFailSafe(actuatorFailSafe);
    default:
        return 0;
    }
}

// The inverse question: which actuator function gives the wanted valve function. The same swap
// serves because swapping twice restores the value. Here -1 means that the request is not 1 or 2
// or that properties are missing, while 0 means that the direction is undefined.
int CDB_ControlValve::GetActrFailSafe(int valveFailSafe) const
{
    if ((valveFailSafe != 1 && valveFailSafe != 2) || !GetCtrlProp())
        return -1;
    switch (FailSafeDirection()) {
    case 1:
        return valveFailSafe;
    case 0:
        return SwapFailSafe(valveFailSafe);
    default:
        return 0;
    }
}

// Values other than 1 and 2 get the text for no fail-safe function.
QString CDB_ControlValve::GetFailSafeStr(int valveFailSafe)
{
    const int id = valveFailSafe == 1 ? kIdsFailSafeClosing
                                      : (valveFailSafe == 2 ? kIdsFailSafeOpening : kIdsFailSafeNone);
    return AppServices().LoadLocalizedString(id);
}

// Looks the actuator up by its ID in the valve's actuator group; without a group table nothing
// fits.
bool CDB_ControlValve::IsActuatorFitting(const CDB_Actuator* pActuator) const
{
    if (!pActuator)
        return false;
    auto* pTable = dynamic_cast<CTable*>(GetActuatorGroupIDPtr().MP);
    return pTable && pTable->GetIDPtr(pActuator->GetID()).MP;
}

// Adds the actuators of pIn that are children of the valve's group to pOut under their own keys.
// Entries already in pOut stay, and the returned count includes them, so a caller wanting just
// this valve's matches must pass an empty map.
int CDB_ControlValve::GetCompatibleActuators(const ActuatorMap* pIn, ActuatorMap* pOut) const
{
    if (!pIn || !pOut)
        return 0;
    const auto* pTable = dynamic_cast<const CTable*>(GetActuatorGroupIDPtr().MP);
    if (!pTable)
        return int(pOut->size());
    const CDataIndex& children = pTable->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        const CData* pChild = children.At(i);
        for (const auto& [key, pActuator] : *pIn) {
            // Compares object addresses, so the map must hold the same database objects as the
            // group. The break means that an actuator listed under several keys is taken under the
            // first one alone.
            if (pActuator == pChild) {
                pOut->emplace(key, pActuator);
                break;
            }
        }
    }
    return int(pOut->size());
}

// Finds the adapter in one of two ways. When sets are wanted and the valve is part of one, the set
// containing both valve and actuator decides, and failure there does not fall back to the second
// way. Otherwise the adapter groups of valve and actuator are intersected. Null can mean that no
// adapter is needed, known or selectable; the result does not tell which.
CDB_Accessory* CDB_ControlValve::GetMatchingAdapter(const CDB_Actuator* pActuator, bool useSets) const
{
    if (!pActuator)
        return nullptr;
    if (useSets && GetPartOfaSet() != 0) {
        const CTableSet* pSetTab = GetActrSetTab();
        if (!pSetTab)
            return nullptr;
        // FindSets may yield several sets for the same pair, and the std::set orders them by
        // address, which can differ between runs. The loop below therefore chooses by ID among the
        // selectable ones.
        std::set<CDB_Set*> found;
        pSetTab->FindSets(found, GetID(), pActuator->GetID());
        // The set with the lowest ID is the first one: a pointer order is no order at all.
        const CDB_Set* pFirst = nullptr;
        for (const CDB_Set* pSet : found)
            if (pSet->IsSelectable() && (!pFirst || CompareID(pSet->GetID(), pFirst->GetID()) < 0))
                pFirst = pSet;
        if (!pFirst)
            return nullptr;
        // An accessory named by the set is final: if it is not selectable the answer is null, and
        // the adapter groups are not searched.
        if (CData* pAccessory = pFirst->GetAccessoryTableIDPtr().MP)
            return SelectableAccessory(pAccessory);
        // The set names no adapter: the two adapter groups meet by ID, selectable ones only.
        const auto* pValveTab = dynamic_cast<const CTable*>(GetCvAdapterGroupIDPtr().MP);
        const auto* pActrTab = dynamic_cast<const CTable*>(pActuator->GetActAdapterGroupIDPtr().MP);
        if (!pValveTab || !pActrTab)
            return nullptr;
        const CDataIndex& valveChildren = pValveTab->GetChildren();
        const CDataIndex& actrChildren = pActrTab->GetChildren();
        // The valve group's order decides when several adapters are common to both groups, since
        // the outer loop runs over it and the first match is returned.
        for (int i = 0; i < valveChildren.GetCount(); ++i) {
            CDB_Accessory* pAcc = SelectableAccessory(valveChildren.At(i));
            if (!pAcc)
                continue;
            for (int j = 0; j < actrChildren.GetCount(); ++j)
                if (actrChildren.At(j)->GetID() == pAcc->GetID())
                    return pAcc;
        }
        return nullptr;
    }
    // Outside sets both groups must be ruled tables, and children are matched by address, not by
    // ID. Selectability is not tested on this way, unlike in the set branch.
    const auto* pValveTab = dynamic_cast<const CDB_RuledTable*>(GetCvAdapterGroupIDPtr().MP);
    const auto* pActrTab = dynamic_cast<const CDB_RuledTable*>(pActuator->GetActAdapterGroupIDPtr().MP);
    if (!pValveTab || !pActrTab)
        return nullptr;
    const CDataIndex& valveChildren = pValveTab->GetChildren();
    const CDataIndex& actrChildren = pActrTab->GetChildren();
    for (int i = 0; i < valveChildren.GetCount(); ++i)
        for (int j = 0; j < actrChildren.GetCount(); ++j)
            if (valveChildren.At(i) == actrChildren.At(j))
                return dynamic_cast<CDB_Accessory*>(valveChildren.At(i));
    return nullptr;
}

// Checks that each reference is either unset or names an object of the expected class. The
// regulating valve's check comes first, and the first failure ends the test.
bool CDB_ControlValve::CrossCheck()
{
    if (!CDB_RegulatingValve::CrossCheck())
        return false;
    const CDataBase* pDB = GetDB();
    return NamesClassOrNone(pDB, m_CloseOffCharID.ID, "CDB_CloseOffChar") &&
           NamesClassOrNone(pDB, m_ActuatorGroupID.ID, "CTable") &&
           NamesClassOrNone(pDB, m_CvAdapterGroupID.ID, "CDB_RuledTable") &&
           NamesClassOrNone(pDB, m_CtrlPropID.ID, "CDB_ControlProperties");
}

// Copies into another control valve; a target of a different class is left untouched, before even
// the base part is copied.
void CDB_ControlValve::Copy(CData* pTarget) const
{
    auto* t = dynamic_cast<CDB_ControlValve*>(pTarget);
    if (!t)
        return;
    CDB_RegulatingValve::Copy(pTarget);
    // The comparison has to come before the assignments, because afterwards the values would be
    // equal and the target's change would go unnoticed.
    const bool changed = t->m_dKvs != m_dKvs || t->m_dStroke != m_dStroke || t->m_dRangeability != m_dRangeability ||
                         t->m_RangeabilityText != m_RangeabilityText || t->m_dLeakageRate != m_dLeakageRate ||
                         t->m_iAdapterListMode != m_iAdapterListMode;
    t->m_dKvs = m_dKvs;
    t->m_dStroke = m_dStroke;
    t->m_dRangeability = m_dRangeability;
    t->m_RangeabilityText = m_RangeabilityText;
    t->m_dLeakageRate = m_dLeakageRate;
    t->m_iAdapterListMode = m_iAdapterListMode;
    if (changed)
        t->MarkModified();
    // References go through the target's setters instead of being assigned as whole IDPTRs, so
    // just the IDs are handed over.
    t->SetCloseOffCharID(m_CloseOffCharID.ID);
    t->SetActuatorGroupID(m_ActuatorGroupID.ID);
    t->SetCvAdapterGroupID(m_CvAdapterGroupID.ID);
    t->SetCtrlPropID(m_CtrlPropID.ID);
}

// Removes this valve from the owners of its control properties, after the base class has dropped
// its own references.
void CDB_ControlValve::DropReferences()
{
    CDB_RegulatingValve::DropReferences();
    if (CData* p = GetCtrlPropIDPtr().MP)
        p->RemoveOwner(GetIDPtr());
}

// Handles one key line. A line that does not name this class is passed to the regulating valve;
// one that names it but has an unknown key returns false without asking the base.
bool CDB_ControlValve::SetKeyValue(const QString& line)
{
    const CKeyLine key(line, StaticClassName());
    if (!key.Named())
        return CDB_RegulatingValve::SetKeyValue(line);
    if (key.Apply(this, {{"::Kvs=", EKeyKind::Double, &m_dKvs},
                         {"::Stroke=", EKeyKind::Double, &m_dStroke},
                         {"::LeakageRate=", EKeyKind::Double, &m_dLeakageRate},
                         {"::CloseOffCharID=", EKeyKind::ID, &m_CloseOffCharID},
                         {"::ActuatorGroupID=", EKeyKind::ID, &m_ActuatorGroupID},
                         {"::CvAdapterGroupID=", EKeyKind::ID, &m_CvAdapterGroupID},
                         {"::CtrlPropID=", EKeyKind::ID, &m_CtrlPropID},
                         {"::AdapterListMode", EKeyKind::Constant, &m_iAdapterListMode}}))
        return true;
    // Kept apart from the table above because the setter must update both text and number. Quotes
    // are removed first, as in the positional reader.
    if (key.Is("::Rangeability=")) {
        QString text = key.Value();
        SetRangeabilityText(text.remove(u'"'));
        return true;
    }
    return false;
}

// The first line decides the form. If ReadInheritedForm takes the body over, nothing is left to
// do; otherwise that line was the opening one and is already consumed, so the rest is read
// directly.
void CDB_ControlValve::ReadText(CBinIStream& in, int& lineCounter)
{
    const QString first = ReadDbTextLine(in, lineCounter, true);
    if (ReadInheritedForm(in, lineCounter, first))
        return;
    ReadControlValveRest(in, lineCounter);
}

// Entry for a caller that has not yet consumed the opening line; ReadText has, and so calls
// ReadControlValveRest itself.
void CDB_ControlValve::ReadControlValveBlock(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true); // the opening line
    ReadControlValveRest(in, lineCounter);
}

// Reads by position: the nested regulating valve block, then one line per value in the order
// WriteText uses. A line added or left out would shift all values after it, so reader and writer
// must be changed together.
void CDB_ControlValve::ReadControlValveRest(CBinIStream& in, int& lineCounter)
{
    ReadRegulatingValveBlock(in, lineCounter);
    auto next = [&]() { return ReadDbTextLine(in, lineCounter, true); };
    m_dKvs = LeadingNumber(next());
    m_dStroke = LeadingNumber(next());
    QString rangeability = next();
    rangeability.remove(u'"');
    m_RangeabilityText = rangeability;
    m_dRangeability = RangeabilityNumber(rangeability);
    m_dLeakageRate = LeadingNumber(next());
    for (IDPTR* ref : {&m_CloseOffCharID, &m_ActuatorGroupID, &m_CvAdapterGroupID, &m_CtrlPropID}) {
        SetRef(*ref, next());
        // The reference needs its database as well as its ID before it can be resolved to an
        // object.
        ref->DB = GetDB();
    }
    const QString mode = next();
    // The mode may be a constant's name such as #eCVAdapterListNormal, which needs the database to
    // evaluate. Without one just a leading number is understood.
    m_iAdapterListMode = GetDB() ? GetDB()->EvalConstExpr(mode) : LeadingInt(mode);
    next(); // the closing line
}

void CDB_ControlValve::WriteText(CBinOStream& out, const QString& indent) const
{
    // An object of a derived class skips the CData part here, so that it does not appear inside
    // the nested block this class then forms.
    if (GetClassName() == StaticClassName())
        CData::WriteText(out, indent);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'{');
    const QString inner = indent + u'\t';
    // The base block is indented one step deeper and comes first, where ReadControlValveRest
    // expects it.
    CDB_RegulatingValve::WriteText(out, inner);
    // Numbers are written in full: a rounded Kvs would read back as another valve.
    WriteTextDouble(out, m_dKvs, inner);
    WriteTextDouble(out, m_dStroke, inner);
    // A positional line cannot be empty: an empty rangeability is written as a pair of quotes,
    // which the reader removes.
    WriteTextValue(out, m_RangeabilityText, inner, m_RangeabilityText.isEmpty());
    WriteTextDouble(out, m_dLeakageRate, inner);
    for (const IDPTR* ref : {&m_CloseOffCharID, &m_ActuatorGroupID, &m_CvAdapterGroupID, &m_CtrlPropID})
        WriteTextValue(out, IDLine(ref->ID), inner);
    // A mode without a name is written as its number, since an empty line would not be read.
    const QString mode = AdapterListModeName(m_iAdapterListMode);
    if (mode.isEmpty())
        WriteTextInt(out, m_iAdapterListMode, inner);
    else
        WriteTextValue(out, mode, inner);
    out.WriteUtf16(QStringLiteral("\r\n") + indent + u'}');
}

// Stores the rangeability as text alone, since Read derives the number from it. A change to the
// order or number of values needs a new version, with a matching branch in Read.
void CDB_ControlValve::Write(CBinOStream& out) const
{
    out.WriteU8(kControlValveVersion);
    CDB_RegulatingValve::Write(out);
    WriteBinDouble(out, m_dKvs);
    WriteBinDouble(out, m_dStroke);
    WriteBinString(out, m_RangeabilityText);
    WriteBinDouble(out, m_dLeakageRate);
    for (const IDPTR* ref : {&m_CloseOffCharID, &m_ActuatorGroupID, &m_CvAdapterGroupID, &m_CtrlPropID})
        WriteBinString(out, ref->ID);
    out.WriteI32(m_iAdapterListMode);
}

bool CDB_ControlValve::Read(CBinIStream& in)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kControlValveVersion)
        return false;
    if (!CDB_RegulatingValve::Read(in))
        return false;
    // Values are collected in locals and assigned after the last successful read, so a truncated
    // record does not leave this class's members half replaced. The base part, read before, may
    // already have changed.
    double kvs = 0, stroke = 0, leakage = 0;
    QString rangeability, closeOff, actuators, adapters, ctrlProp;
    qint32 mode = 0;
    if (!ReadBinDouble(in, kvs) || !ReadBinDouble(in, stroke) || !ReadBinWString(in, rangeability) ||
        !ReadBinDouble(in, leakage) || !ReadBinString(in, closeOff, kBinIDCapacity) ||
        !ReadBinString(in, actuators, kBinIDCapacity))
        return false;
    // The first version had no adapter group.
    if (version >= 2 && !ReadBinString(in, adapters, kBinIDCapacity))
        return false;
    if (!ReadBinString(in, ctrlProp, kBinIDCapacity) || !in.ReadI32(mode))
        return false;
    m_dKvs = kvs;
    m_dStroke = stroke;
    m_RangeabilityText = rangeability;
    m_dRangeability = RangeabilityNumber(rangeability);
    m_dLeakageRate = leakage;
    // For a version 1 record the adapter ID is still empty here, so an adapter reference the
    // object had before is replaced too and does not survive the read.
    const std::pair<IDPTR*, const QString*> refs[] = {
        {&m_CloseOffCharID, &closeOff}, {&m_ActuatorGroupID, &actuators}, {&m_CvAdapterGroupID, &adapters}, {&m_CtrlPropID, &ctrlProp}};
    for (const auto& [ref, ID] : refs) {
        SetRef(*ref, *ID);
        ref->DB = GetDB();
    }
    m_iAdapterListMode = mode;
    return true;
}
