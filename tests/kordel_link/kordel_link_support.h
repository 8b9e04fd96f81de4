#pragma once
// Shared by the link tests: the valve record of one example circuit (uid 5, position 1, "Circ1",
// type "KBV", size "15", 360 l/h, presetting 2.5).

#include "instruments/kordel/link/kordelrecord.h"

inline KordelValve ExampleValve()
{
    KordelValve valve;
    valve.uid = 5;
    valve.position = 1;
    valve.name = QStringLiteral("Circ1");
    valve.type = QStringLiteral("KBV");
    valve.size = QStringLiteral("15");
    valve.flowLh = 360;
    valve.presetting = 2.5;
    return valve;
}
