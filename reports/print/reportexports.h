#pragma once
// The reports library's part of the Project tab's workbook exports (IReportExports): the network
// summary sheet and the progress window of the recursive export. The quick-measurement sheet is
// not in this library yet: it gives null.

// Registers the library's instance with the shell; safe to call more than once.
void RegisterReportExportsLibrary();
