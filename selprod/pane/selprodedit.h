#pragma once
// What the editing commands of the selected-products pane share: the command ids of the context
// menu (menu 819 "SSelP") and of the main window's Copy, Cut and Paste, the context one right
// click or double click leaves for the commands, and the rules the commands follow (which table
// a pasted record belongs to, the edit message of a record, the name a delete question shows).
//
// Invariant: the context names its records by database and ID, never by address, and resolves
// them on use; a record deleted meanwhile resolves to null and the command does nothing. The
// context holds at most one record and at most one of product and actuator product.
// The commands themselves are members of CSelProdDockPane (selprodedit.cpp). GUI thread only.

#include <QString>

class CData;
class CDataBase;
class CDB_Actuator;
class CDB_Product;

// The commands of the context menu "SSelP" (menu 819), in its order (0 for a separator).
constexpr int ID_SSELP_EDIT = 9789;
constexpr int ID_SSELP_QUICKEDIT = 9800;
constexpr int ID_SSELP_TENDERTEXT = 24498;
constexpr int ID_SSELP_DELETE = 9790;
constexpr int ID_SSELP_CUT = 9785;
constexpr int ID_SSELP_COPY = 9786;
constexpr int ID_SSELP_PASTE = 9787;
constexpr int ID_SSELP_QUICKREF = 9788;
constexpr int ID_SSELP_FULLCAT = 9791;
constexpr int kSelProdMenuCommands[] = {ID_SSELP_EDIT, ID_SSELP_QUICKEDIT, ID_SSELP_TENDERTEXT, ID_SSELP_DELETE, 0,
                                        ID_SSELP_CUT,  ID_SSELP_COPY,      ID_SSELP_PASTE,      0,
                                        ID_SSELP_QUICKREF, ID_SSELP_FULLCAT};
// The main window's commands the pane answers while the keyboard focus is inside it.
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;

// The record and catalogue products of the last context menu or double click.
class CSelProdContext {
public:
    enum Kind : int { kNone = 0, kSSel, kPMaint, kActuator, kAccessory, kHub };

    void Clear() { *this = CSelProdContext(); }
    // Takes a stored selection, pressure-maintenance selection, actuator, accessory or hub;
    // false, nothing kept, for any other object.
    bool SetRecord(CData* record);
    // Takes the data of a clicked row when it is a catalogue product or actuator.
    void SetRowData(CData* data);
    Kind GetKind() const { return m_eKind; }
    // The record, null without one or when it has gone.
    CData* GetRecord() const;
    CDB_Product* GetProduct() const;
    CDB_Actuator* GetActuatorProduct() const;

private:
    Kind m_eKind = kNone;
    CDataBase* m_pRecordDB = nullptr;
    QString m_RecordID;
    CDataBase* m_pProductDB = nullptr;
    QString m_ProductID;
    bool m_bActuatorProduct = false;
};

// The living, not deleted object of the ID; null for an empty ID or without database.
CData* ResolveLiving(CDataBase* db, const QString& ID);
// The project table a record of this object's class is stored in: the product family tables,
// "CTRLVALVE_TAB" also for directly selected actuators and accessories; empty for another class.
QString TableOfRecord(const CData* record);
// The edit message (2850 to 2860) of a stored selection, tested in the order PICv, BCv, Cv, DpC,
// DpCBCV, Sv, Bv, RadSet, AirVentSeparator; 2858 for a pressure-maintenance selection, 2854 for
// a hub; 0 for another object.
unsigned EditMessageOf(const CData* record);
// The name a delete question shows for a stored selection, actuator, accessory or hub (see the
// .cpp for the rule per product kind); empty when it has none.
QString DeleteQuestionName(const CData* record);
