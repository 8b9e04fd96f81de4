#pragma once
// Batch selection of separators and air vents: one product for a row of the separator batch
// dialog from the row's flow. Separators know one set of criteria whatever their size: the
// small-size type, family, connection and version of the record.
//
// Candidates: the catalogue's separators of the criteria's type that are selectable and whose
// flow range [Qmin, Qmax] holds the design flow, in the order of their full sort keys; the size
// window of the row's pipe is widened when no candidate lies inside.
//
// Method of the choice, per relaxation level (type, family, connection, version; then version,
// connection and family dropped) over the matching separators in sort-key order: the one whose
// nominal flow lies nearest above q, else the one nearest at or below q that still carries q
// (q < Qmax); the first of equal distances. A level without such a one chooses nothing; when no
// level chooses, the matches of the last level are the row's suggestions.
//
// Invariant: as the base; each suggestion carries the design flow and the separator's pressure
// drop at it (-1 when the characteristic cannot give one). SI units.

#include "selection/batchselect.h"

class CBatchSelectSeparatorList : public CBatchSelectBaseList {
public:
    // The relaxation levels of separators, first level first.
    static constexpr int kSeparatorMasks[] = {0x8D, 0x89, 0x81, 0x80};

    using CBatchSelectBaseList::CBatchSelectBaseList;

    // The result code for the row: flow q (m3/s) and the dialog's criteria (not owned, outlives
    // the list).
    int SelectSeparator(double q, const BatchSelCriteria* pCriteria);

protected:
    // The kind's selection after the entry step's pipe. False without pipes, "SEPARATOR_TAB" or
    // size window, or when no candidate is left.
    bool DoSelectSeparator();
};
