// The remembered cast answers as dynamic_cast does, the second time too: a class found at an
// offset (a second base), a class that is not one, a const object, null, and more classes than
// it remembers at once, asked in turns.
#include "network/module/fastcast.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Base {
    virtual ~Base() = default;
    int b = 0;
};
struct Other {
    virtual ~Other() = default;
    double o = 0;
};
struct Wanted : Base {
    int w = 1;
};
struct Deeper : Wanted {};
// Wanted lies behind Other here: the cast moves the pointer.
struct Shifted : Other, Wanted {};
struct NotWanted : Base {};
template <int N>
struct Many : Base {};

template <class To, class From>
void ExpectAsDynamicCast(From* p, const char* what)
{
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(network_cast::FastCast<To>(p), dynamic_cast<To*>(p)) << what << " round " << round;
}

TEST(FastCast, AnswersAsDynamicCastForEveryClassAndAgainWhenRemembered)
{
    Wanted wanted;
    Deeper deeper;
    Shifted shifted;
    NotWanted notWanted;
    std::vector<std::pair<Base*, const char*>> cases = {
        {&wanted, "the class itself"}, {&deeper, "a derived class"}, {static_cast<Wanted*>(&shifted), "behind a second base"},
        {&notWanted, "not one"},       {nullptr, "null"},
    };
    for (const auto& [p, what] : cases) {
        ExpectAsDynamicCast<Wanted>(p, what);
        ExpectAsDynamicCast<const Wanted>(static_cast<const Base*>(p), what);
    }
    // From the second base across to the first: the remembered offset is the object's own.
    Other* other = &shifted;
    ExpectAsDynamicCast<Wanted>(other, "across bases");
    EXPECT_EQ(&network_cast::FastCast<Wanted>(other)->w, &shifted.w);
    Other plain;
    ExpectAsDynamicCast<Wanted>(&plain, "another hierarchy");
}

TEST(FastCast, MoreClassesThanItRemembersStillAnswerRight)
{
    std::vector<std::unique_ptr<Base>> objects;
    objects.push_back(std::make_unique<Many<1>>());
    objects.push_back(std::make_unique<Many<2>>());
    objects.push_back(std::make_unique<Many<3>>());
    objects.push_back(std::make_unique<Many<4>>());
    objects.push_back(std::make_unique<Many<5>>());
    objects.push_back(std::make_unique<Many<6>>());
    objects.push_back(std::make_unique<Many<7>>());
    objects.push_back(std::make_unique<Many<8>>());
    objects.push_back(std::make_unique<Many<9>>());
    objects.push_back(std::make_unique<Wanted>());
    objects.push_back(std::make_unique<Deeper>());
    for (int round = 0; round < 3; ++round)
        for (const auto& p : objects)
            EXPECT_EQ(network_cast::FastCast<Wanted>(p.get()), dynamic_cast<Wanted*>(p.get()));
}

} // namespace
