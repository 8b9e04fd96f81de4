#pragma once
// The GAEB 90 export of the selected products as the selected-products view runs it: the user
// picks the file, the pane's article list is written as a bill of quantities (selprod/gaeb/), and
// what went wrong is said. GUI thread only; needs the application object.

#include <QString>

class CArticleGroupList;

// The first text of the project's reference record: the name the exports propose for their file.
QString SelProdProposedFileName();

// Save dialog (filter 24611 and extension "d82" for D82, 24612 and "d81" for D81, the project's
// name proposed, in the project folder), then the list's positions with today's date and, when
// the database uses tender texts, the application's tender texts as long texts, under the wait
// cursor. Cancel or no name does nothing; more than 9999 positions, a value too wide for its
// columns or a failed write is said in a message naming the limit or the file, and an earlier
// file stays as it was. True exactly when the file was written.
bool ExportGaeb(const CArticleGroupList& list, bool d82);
