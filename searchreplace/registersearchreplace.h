#pragma once
// The search and replace library's start-up registration: the launchers of the ribbon's two
// "Search & Replace" commands.

void RegisterSearchReplaceLibrary();
