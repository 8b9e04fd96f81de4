#pragma once
// The pressure-maintenance selection seen from outside: it owns the input, runs the selection of
// the input's pressure-maintenance type and keeps the result as ten product lists (vessels,
// vessels with membrane, intermediate vessels, compressor units and their vessels, pump units and
// their vessels, water make-up, refill cartridges, degassers), each split into proposed and
// rejected products, with the cheapest proposed product of each list.
//
// Invariant: every product lies in exactly one owned list once a selection step has finalised
// it; the two working lists hold the candidates of the step under way only. Pointers handed out
// live until the next Select, Clean, ClearProducts of their list or a follow-up that refills it.

#include "pressure/select/selectedpm.h"

#include <QString>

#include <array>
#include <map>
#include <memory>
#include <vector>

class CDB_Dromel;
class CDB_BrumoRefill;
class CDB_DromelBrumoSkelo;
class CDB_Set;
class CDB_Product;
class CSortedList;
class CTable;
class CDB_Vessel;
class CFileTxt;
class CPMInputUser;

class CSelectPMList {
public:
    enum EList {
        eVessels = 0,
        eVesselsMembrane = 1,
        eIntermediateVessels = 2,
        eCompressorUnits = 3,
        eCompressorVessels = 4,
        ePumpUnits = 5,
        ePumpVessels = 6,
        eMakeUp = 7,
        eRefills = 8,
        eDegassers = 9,
        eListCount = 10,
    };
    static constexpr int kSolutionSlots = 6;

    // Creates its input.
    CSelectPMList();
    // Owns the given input; null leaves the list without one (every selection then refuses).
    explicit CSelectPMList(std::unique_ptr<CPMInputUser> pInput);
    virtual ~CSelectPMList();
    CSelectPMList(const CSelectPMList&) = delete;
    CSelectPMList& operator=(const CSelectPMList&) = delete;

    CPMInputUser* GetpInputUser() const { return m_pInput.get(); }

    // Cleans, computes the input and fills the lists of its type; -1 without input, else 1.
    int Select();
    // Every list emptied and its products deleted, cursors -1, no cheapest product, slots empty.
    void Clean();
    // The products of one list index deleted (cursors and cheapest table unchanged).
    void ClearProducts(int index);
    bool HasProducts(int index) const;
    bool HasProductsInList(int index, bool rejected) const;

    // Back to front: the last product, then each one before it; null past the first.
    CSelectedPMBase* GetFirstProduct(int index, bool rejected = false);
    CSelectedPMBase* GetNextProduct(int index, bool rejected = false);
    // Front to back, sharing the cursor with the walk above; null past the last.
    CSelectedPMBase* GetFirstProductInOrder(int index, bool rejected = false);
    CSelectedPMBase* GetNextProductInOrder(int index, bool rejected = false);

    // The proposed product with the lowest non-zero total price (n x price for vessels) and that
    // total; null and the largest double when none has a price.
    CSelectedPMBase* GetCheapestProduct(int index) const;
    double GetCheapestPrice(int index) const;
    // The best product of a solution slot 0-5 and its price index (percent), filled by the price
    // ranking; null, and 0, when the slot has no best product.
    CSelectedPMBase* GetBestProduct(int slot) const;
    double GetBestRankValue(int slot) const;
    // W of the ranking: the smallest reference price of slots 0-3, the price that is index 100;
    // 0 when no solution has one.
    double GetPriceIndexBase() const;

    // The price ranking (selectpricerank.cpp). Pass 1: the reference price of each solution
    // slot; pass 0: W = the smallest reference of slots 0-3, every priced product's index
    // (its total, or its package total U + P + (n - 1) S for a unit, / W x 100, percent) into
    // its price figure, and each slot's best (lowest index among the proposed). With type
    // "PMT_NONE_TAB" pass 0 ranks lists 7 and 9 against their own cheapest price and pass 1
    // does nothing. Ranking a unit refills list 4 or 6 with its primary vessels.
    void RankByPriceIndex(int pass);
    // Appends a finished product to a list as a finalising step leaves it; a proposed one
    // becomes the list's cheapest when its total price (n x price for vessels and degassers) is
    // non-zero and lower. Null or an index outside 0-9 does nothing.
    void AppendProduct(int index, bool rejected, std::unique_ptr<CSelectedPMBase> product);

    // Bit 1: the return temperature above the product's Tmax; bit 2: its Tmin above the minimum
    // temperature. True when a bit is set; false without input or product (mask then untouched).
    bool CheckTemperatureRange(const CDB_Product* pProduct, int* pMask) const;

    // The vessels of "VSSL_TAB" of the type that match the mask (all bits, or one of the five
    // low bits in any-bit mode) evaluated into the working lists; the number proposed, -1
    // without input. extraHeight (m) is what a unit on top adds.
    int SelectVessels(int mask, const QString& vesselTypeID, bool anyBit, double extraHeight);
    // Sorts and marks a working list and moves it into the list index.
    void FinaliseVessels(int index, bool rejected);
    // List 2 for a proposed vessel; -1 for null, 0 without input.
    int SelectIntermediateVessels(CSelectedPMBase* pVessel);
    // Lists 4 and 6 with the vessels' shares of the package price; 0 when the product is not a
    // compressor unit (a pump unit of type 4 or 8) or without input.
    int SelectCompressorUnitVessels(CSelectedPMBase* pUnit);
    int SelectPumpUnitVessels(CSelectedPMBase* pUnit);

    // The units of "DROMEL_TAB" of the types (in order; a missing type ends the walk) evaluated
    // into the working lists; unitKind 2 (compressor, CSelectedDravano) or 4 (pump,
    // CSelectedMeltiro) also picks the target pressure. A unit without working curve that does
    // not work with external air is left out. The number proposed, -1 without input.
    int SelectUnits(const QStringList& typeIDs, int unitKind);
    // Sorts a working list (CompareProposedUnits) and moves it into the list index: the first
    // proposed unit is the best, the others not priority; the cheapest priced unit outside the
    // "DROMELFAM_DRAVANO_RY" family is recorded with the proposed list.
    void FinaliseUnits(int index, bool rejected);
    // The units of the unit's range (same family, pumps, functions and variants; for a unit of
    // type 8 also qNmax to 1/360 m3/s) keyed by weight; 0 when the unit or its curve is missing.
    static int GetPumpUnitRange(CSortedList* pList, const CDB_Dromel* pUnit);
    // The distinct working curves of the unit's compressor family (family "DROMELFAM_DRAVANO_RQW"
    // is always added; for a unit of it, its own curves come first) keyed 0, 1, 2...; 0 for a
    // unit of "DROMELFAM_DRAVANO_RY" or without curve.
    static int GetCompressorCurves(CSortedList* pList, const CDB_Dromel* pUnit);

    // List 9: the vacuum degassers alone (null) or for a picked vessel or unit, each with the
    // number in parallel for the system volume; the number proposed, 0 when none is to be
    // selected (no input, degassing off, no "DROMEL_TAB", an empty reference, a degassing unit).
    int SelectDegassers(CSelectedPMBase* pProduct);
    // Sorts a working list into list 9: over the maximum in parallel everywhere, those above the
    // smallest number are rejected; the first proposed with all criteria clear is the best.
    void FinaliseDegassers(bool rejected, bool allOverMaximum, int smallestNumber);
    // The first proposed degasser (its cursor then past it) combines several functions.
    bool IsFirstDegasserMultiFunction();
    // Degassers (unless withoutDegassers), then the make-up; the number of proposed make-ups.
    int SelectWaterQualityProducts(CSelectedPMBase* pProduct, bool withoutDegassers);
    // List 7: make-up devices, or for a unit with a combination table and a treated make-up
    // the device and cartridge combinations; the number proposed, 0 when none is to be selected.
    int SelectWaterMakeUp(CSelectedPMBase* pProduct);
    // Appends the device's rejection texts for the picked product; false when the device is null
    // or not selectable, or the vessel product is no CSelectedVssl.
    bool CheckWaterMakeUpDevice(const CDB_DromelBrumoSkelo* pDevice, CSelectedPMBase* pProduct, QStringList& texts);
    // Sorts a working list into list 7: the first proposed with all criteria clear is the best
    // (else the first), the others not priority; the cheapest priced one is recorded.
    void FinaliseWaterMakeUp(bool rejected);
    // List 8: the cartridges of the set's accessory table, else of the device's refill group;
    // 0 without either, without input or for make-up without treatment.
    int SelectRefillCartridges(const CDB_DromelBrumoSkelo* pDevice, CDB_Set* pSet);
    // A working list into list 8 by ascending capacity; no best and no cheapest.
    void FinaliseRefillCartridges(bool rejected);

    // The ID of the buffer vessel a pump unit needs, the localised "On request" when none is
    // catalogued for its pressure, empty when it needs none or none is known. pCandidates gets
    // the fitting one-pump buffer vessels by order key when there are any.
    QString GetBufferVesselID(const CDB_Dromel* pUnit, std::map<int, CDB_Vessel*>* pCandidates = nullptr) const;
    // Gauge pressure (Pa) at temperature T of a vessel set of total nominal volume V (m3) filled
    // at initial pressure p (Pa) with water reserve W (m3): Boyle-Mariotte on the gas volume
    // left after the expansion. 0 below the minimum temperature (or without input), -1 once the
    // expansion fills the gas volume.
    double GetVesselPressureAt(double T, double p, double W, double V) const;
    // The vessels of a list front to back as diagnostic text lines (best, not priority, n, type,
    // family, product, nominal volume, VNDelta, pa, paopt, Vwropt in the user's units), up to the
    // first product that is no vessel; null writes nothing.
    void DumpVesselList(CFileTxt* pFile, int index, bool rejected = false);

private:
    using Owned = std::vector<std::unique_ptr<CSelectedPMBase>>;
    struct SCheapest {
        CSelectedPMBase* pProduct = nullptr;
        double price = 0;
    };
    struct SSolution {
        CSelectedPMBase* pProduct = nullptr;
        double referencePrice = 0;
        double bestIndex = 0;
    };

    static bool ValidIndex(int index) { return index >= 0 && index < eListCount; }
    Owned* ListOf(int index, bool rejected);
    const Owned* ListOf(int index, bool rejected) const;
    int& CursorOf(int index, bool rejected) { return m_Cursors[rejected ? 1 : 0][size_t(index)]; }
    // Whether the input's pressure-maintenance type is the catalogue object of that ID.
    bool IsTypeOf(const QString& typeID) const;
    void SelectPlainVessels();
    void SelectMembraneVessels();
    // SelectUnits, then both working lists finalised into the list index.
    void SelectUnitList(const QStringList& typeIDs, int unitKind, int index);
    // The evaluation of one vessel; null when it is not considered.
    std::unique_ptr<CSelectedVssl> EvaluateVessel(CDB_Vessel& vessel, int mask, bool anyBit, bool primary,
                                                  double extraHeight, QStringList& texts);
    // The evaluation of one unit against qN (m3/s) and pman (Pa); null when it is not considered.
    std::unique_ptr<CSelectedPMBase> EvaluateUnit(const CDB_Dromel& unit, int unitKind, double qN, double pman,
                                                  QStringList& texts);
    void AddUnitPreferenceTexts(const CDB_Dromel& unit, QStringList& texts) const;
    void AddUnitSpaceTexts(const CDB_Dromel& unit, QStringList& texts) const;
    // The degasser's texts before the pressure tests and its number in parallel.
    int AddDegasserTexts(const CDB_DromelBrumoSkelo& device, bool withProduct, bool makeUp, QStringList& texts) const;
    void AddDegasserPressureTexts(const CDB_DromelBrumoSkelo& device, CSelectedPMBase* pProduct, QStringList& texts);
    // The make-up device's pressure texts for the product kind; false for a vessel kind product
    // that is no CSelectedVssl.
    bool AddMakeUpPressureTexts(const CDB_DromelBrumoSkelo& device, CSelectedPMBase* pProduct, QStringList& texts);
    // The combinations of the unit's combination table into list 7.
    int SelectWaterTreatmentCombinations(CSelectedPMBase* pProduct, CTable& combinations);
    // A cartridge's texts and its temperature criteria into the part.
    void CheckRefill(const CDB_BrumoRefill& refill, QStringList& texts, CSelectedPMBase& part) const;
    // The primary vessels of a unit for the mask into the list, with their price shares.
    int SelectUnitVessels(const CDB_Dromel& unit, int mask, int index);
    QString OneTankBufferVessel(const CDB_Dromel& unit, std::map<int, CDB_Vessel*>* pCandidates) const;
    QString TwoTankBufferVessel(const CDB_Dromel& unit) const;
    // Whether Select ends with the ranking: the catalogue's switch is on and a list proposes.
    bool IsPriceRankingDue() const;
    // RankByPriceIndex's steps; W is the largest double in pass 1.
    void RankVesselSlot(int slot, int index, int pass, double W);
    void RankUnitSlot(int slot, int index, int pass, double W);
    void RankOwnPriceSlot(int slot, int index);
    // A unit's package total with the cheapest of its primary vessels (list 4 or 6 refilled);
    // 0 when the unit, that vessel or a needed price is missing.
    double UnitPackagePrice(CSelectedPMBase* unit, int vesselIndex);

    std::unique_ptr<CPMInputUser> m_pInput;
    Owned m_ProposedWork;
    Owned m_RejectedWork;
    std::array<Owned, eListCount> m_Proposed;
    std::array<Owned, eListCount> m_Rejected;
    std::array<std::array<int, eListCount>, 2> m_Cursors;
    std::array<SCheapest, eListCount> m_Cheapest;
    std::array<SSolution, kSolutionSlots> m_Solutions;
};

// The vessels' sort order: type sort number, NominalVolume, Pmax, VNDelta, family sort number,
// each ascending; a product that is not a vessel is never before another.
bool CompareProposedVessels(const CSelectedPMBase* a, const CSelectedPMBase* b);
// The units' sort order: without temperature warning first, then type sort number, units with
// pumps or compressors (fewer first), installation layout, PS, then (both with pumps or
// compressors) pressure reserve and qNmax, then family sort number; all ascending.
bool CompareProposedUnits(const CSelectedPMBase* a, const CSelectedPMBase* b);
// The water-quality devices' sort order: type sort number, InstallationLayout, Pmax, family
// sort number, each ascending; a product that is no BrumoSkelo is never before another.
bool CompareProposedWaterQualityDevices(const CSelectedPMBase* a, const CSelectedPMBase* b);
// Ascending Capacity; a product that is no refill cartridge is never before another.
bool CompareRefillCartridges(const CSelectedPMBase* a, const CSelectedPMBase* b);
// "w/d unit" of a device's footprint for the space texts, in the user's length unit.
QString PMWidthDepth(double width, double depth);
// The first ID text of a type or family entry read as an integer; 0 when it is none.
int PMSortNumber(const IDPTR& ref);
// The localised text and a value with the user's unit, for the selection's messages.
QString PMText(int id);
QString PMWithUnit(int quantity, double value);
// The catalogue table of that ID, null when there is none.
CTable* PMCatalogueTable(const QString& ID);
// The price of the product's article number (0: none or no price list).
double PMProductPrice(const CData* pProduct);
