#pragma once
// "Change the date interval": the start and end of the period the main window shows measurements
// for, each a date and a time, kept within the earliest start and the latest end.
//
// Invariant: OK stores only a start before the end, each clamped to its bound (an invalid bound
// bounds nothing); anything else, and Cancel, leaves the interval as it was. Dates count days
// from 30 December 1899, the fraction being the time of day, to the second. GUI thread only.

#include "app/mainframe.h"

#include <QDateTime>
#include <QDialog>

class QDateEdit;
class QPushButton;
class QTimeEdit;

class CDlgRibbonDateTime : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 845 };
    enum ControlId : int { IDC_STARTDATE = 1030, IDC_ENDDATE = 1031, IDC_STARTTIME = 1032, IDC_ENDTIME = 1033, IDC_RESET = 1034 };

    // The interval shown and its bounds.
    CDlgRibbonDateTime(const SMeasurementDate& start, const SMeasurementDate& end, const SMeasurementDate& earliest,
                       const SMeasurementDate& latest, QWidget* parent = nullptr);

    // The interval after OK (as given until then).
    SMeasurementDate GetStart() const { return m_Start; }
    SMeasurementDate GetEnd() const { return m_End; }

    QWidget* GetItem(int id) const;

    static QDateTime ToDateTime(const SMeasurementDate& date);
    static SMeasurementDate FromDateTime(const QDateTime& when);

    void accept() override;

private:
    void Show(const SMeasurementDate& start, const SMeasurementDate& end);

    SMeasurementDate m_Start, m_End, m_Earliest, m_Latest;
    QDateEdit* m_pStartDate;
    QDateEdit* m_pEndDate;
    QTimeEdit* m_pStartTime;
    QTimeEdit* m_pEndTime;
    QPushButton* m_pReset;
};
