#pragma once
// Registers the hydronic network's classes (and those of the layers below) with the class
// factory; safe to call more than once.
void RegisterNetworkClasses();
