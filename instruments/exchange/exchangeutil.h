#pragma once
// Small helpers the exchange records share.

// Stores the value when it differs; true when it did (the caller marks its database).
template <typename T>
inline bool StoreChanged(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// A temperature index (sensor, reference) names one of the four temperatures.
inline bool IsTempIndex(int i) { return i >= 0 && i <= 3; }
