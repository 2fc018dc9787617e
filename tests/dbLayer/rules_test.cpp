/*
 * Checks the pure calculations behind labour and part lines: hours worked and billed, prices with
 * discounts and markups, and the text form in which computed numbers are stored. Everything is
 * passed in as plain values, so no database or fixture is involved and the tests can run in any
 * order. Most of them walk a table of cases and print the case in the failure message.
 */
#include "dbLayer/labourrules.h"
#include "dbLayer/pricerules.h"
#include "dbLayer/runner.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dbLayer;

// The result has two digits for the hours and two decimals, cut and not rounded: 0:00 to 0:10 is
// 0.1666 hours and gives "00.16". If the finish hour is lower than the start hour, a day is added,
// so 22:30 to 1:15 is 2.75 hours.
TEST(LabourRules, HoursAreCutToHundredthsAndAFinishInAnEarlierHourIsNextDay) {
    struct Case {
        const char* start;
        const char* finish;
        const char* hours;
    };
    const Case cases[] = {
        {"9:00", "10:20", "01.33"},  {"22:30", "1:15", "02.75"},  {"8:00", "8:00", "00.00"},
        {"0:00", "0:10", "00.16"},   {"08:00", "09:30", "01.50"}, {"9:00", "9:05", "00.08"},
        {"23:00", "0:00", "01.00"},  {"12:00", "23:59", "11.98"}, {"9:7", "10:7", "01.00"},
        {"07:45", "17:00", "09.25"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labour::GetHours(QString::fromLatin1(c.start), QString::fromLatin1(c.finish)),
                  QString::fromLatin1(c.hours))
            << c.start << " to " << c.finish;
}

// Within the same hour nothing rolls over to the next day, so 09:45 to 09:15 yields a message in
// place of a number. Callers must ask isDuration before using the text as hours.
TEST(LabourRules, AFinishBeforeTheStartWithinAnHourIsAMessageNotADuration) {
    for (const auto& [start, finish] : {std::pair{"09:45", "09:15"}, std::pair{"0:30", "0:10"}}) {
        const QString text = labour::GetHours(QString::fromLatin1(start), QString::fromLatin1(finish));
        // A duration such as "01.50" has five characters; the message is at least eight long, so
        // the two can't be confused by length.
        EXPECT_GE(text.size(), 8) << start << " to " << finish;
        EXPECT_FALSE(labour::isDuration(text));
    }
    EXPECT_TRUE(labour::isDuration(u"01.50"));
}

// The rules are tried against each other as well as alone: never billed, unit types, fixed hours,
// increments, system rounding, then minimum hours per entry or over all entries.
TEST(LabourRules, BillableHoursFollowTheLabourTypesRules) {
    using labour::LabourCode;
    using labour::OtherEntries;
    struct Case {
        const char* what;
        LabourCode code;
        const char* start;
        const char* finish;
        double total;
        double rate;
        double hours; // as the caller worked them out
        OtherEntries others;
        const char* rounding;
        double bill;
    };
    LabourCode nobill;
    nobill.nobill = true;
    // Usual hours make this a unit type, billed as total / (rate * usual hours): 400 / (50 * 8) =
    // 1, even without times. A rate of 0 gives 0 instead of a division by zero.
    LabourCode unit;
    unit.usualHours = 8;
    // Fixed hours replace the time worked, so half an hour bills 2, but only once there is a
    // finish.
    LabourCode fixed;
    fixed.billHours = 2;
    // The type's own increment wins over the system rounding: 80 minutes go up to 90, so 1.5,
    // where rounding to 60 would give 2. 23:50 goes up to 24 hours and doesn't wrap round to 0.
    LabourCode quarter;
    quarter.increment = 15;
    LabourCode minimum;
    minimum.minHours = 1;
    // The minimum covers all entries together. With 1 hour here, 1.5 elsewhere and 2.0 already
    // billed, 0.5 remains and is raised to 2. With 0.5 here and 1.0 elsewhere, the 2.0 billed
    // already covers the work, so the result is 0.
    LabourCode overAll;
    overAll.minHours = 2;
    overAll.minOverAll = true;
    // A copy, so raising its minimum to 3 leaves the cases using overAll untouched.
    LabourCode overAll3 = overAll;
    overAll3.minHours = 3;
    const Case cases[] = {
        {"never billed", nobill, "9:00", "17:00", 0, 50, 8, {}, "", 0},
        {"unit type: total over rate and usual hours", unit, "", "", 400, 50, 0, {}, "", 1},
        {"unit type without a rate", unit, "9:00", "10:00", 0, 0, 1, {}, "", 0},
        {"no finish", LabourCode{}, "9:00", "", 0, 50, 0, {}, "", 0},
        {"fixed bill hours", fixed, "9:00", "9:30", 0, 50, 0.5, {}, "", 2},
        {"fixed bill hours without a finish", fixed, "9:00", "", 0, 50, 0, {}, "", 0},
        {"increment 15 before the system rounding", quarter, "9:00", "10:20", 0, 50, 1.33, {}, "60", 1.5},
        {"increment 15 up to a whole day", quarter, "0:00", "23:50", 0, 50, 23.83, {}, "", 24},
        {"increment with nothing worked", quarter, "8:00", "8:00", 0, 50, 0, {}, "", 0},
        {"system rounding 30", LabourCode{}, "9:00", "9:10", 0, 50, 0.16, {}, "30", 0.5},
        {"system rounding 0", LabourCode{}, "9:00", "9:10", 0, 50, 0.16, {}, "0", 0.16},
        {"no rounding at all", LabourCode{}, "9:00", "9:10", 0, 50, 0.16, {}, "", 0.16},
        {"minimum hours", minimum, "9:00", "9:45", 0, 50, 0.75, {}, "", 1},
        {"minimum over all, first entry", overAll, "9:00", "9:30", 0, 50, 0.5, {}, "", 2},
        {"minimum over all, already billed", overAll, "9:00", "9:30", 0, 50, 0.5, {1, 1.0, 2.0}, "", 0},
        {"minimum over all, remainder raised", overAll, "9:00", "10:00", 0, 50, 1, {1, 1.5, 2.0}, "", 2},
        {"minimum over all, remainder above it", overAll, "9:00", "10:00", 0, 50, 1, {1, 3.0, 2.0}, "", 2},
        {"minimum over all, short of the minimum", overAll3, "9:00", "10:00", 0, 50, 1, {1, 0.5, 0.5}, "", 3},
        {"minimum over all, by the hours given", overAll, "9:00", "9:30", 0, 50, 1, {1, 1.5, 2.0}, "", 2},
        {"finish before start in the hour", LabourCode{}, "9:45", "9:15", 0, 50, 0, {}, "", 0},
    };
    for (const Case& c : cases) {
        const double bill = labour::billHours(
            c.code, {QString::fromLatin1(c.start), QString::fromLatin1(c.finish), c.total, c.rate, c.hours}, c.others,
            QString::fromLatin1(c.rounding));
        // The results come from floating-point divisions, so a tiny tolerance is allowed.
        EXPECT_NEAR(bill, c.bill, 1e-9) << c.what;
    }
}

// The arguments are usual hours, quantity and rate. Usual hours of 0 mean an ordinary type and
// drop out of the product: 1.5 * 80 = 120.
TEST(LabourRules, TotalsMultiplyUnitTypesByTheirUsualHours) {
    EXPECT_DOUBLE_EQ(labour::total(8, 1, 50), 400);
    EXPECT_DOUBLE_EQ(labour::total(0, 1.5, 80), 120);
    EXPECT_DOUBLE_EQ(labour::total(1, 2, 10), 20);
    // Infinity times 0 is NaN in floating point; the total has to come out as 0 instead.
    EXPECT_DOUBLE_EQ(labour::total(8, INFINITY, 0), 0);
}

TEST(PriceRules, SpecialPricesDiscountsAndMarkups) {
    using pricing::CustomerTerms;
    using pricing::SpecialPrice;
    struct Case {
        const char* what;
        bool specialPricing;
        bool specialsExist;
        // No value means the customer has no special row, which isn't the same as a row of zeros:
        // with a 10 percent customer discount the former gives 10, the latter 0.
        std::optional<SpecialPrice> special;
        CustomerTerms customer;
        double price;
        double discount;
    };
    const CustomerTerms plain;
    // The last figure says how the 10 percent is used: 2 adds it to cost (50 becomes 55), 1 gives
    // it as a discount on the list price, and 3 has no effect. Beside a fixed special price it
    // acts as a discount even with kind 2.
    const CustomerTerms addToCost{QStringLiteral("1"), 10, 2};
    const CustomerTerms discount10{QStringLiteral("1"), 10, 1};
    const CustomerTerms otherKind{QStringLiteral("1"), 10, 3};
    // Every case: list price 100, cost 50.
    const Case cases[] = {
        {"no special prices stored: the markup does not apply", true, false, std::nullopt, addToCost, 100, 0},
        {"no row for the customer, markup added to cost", true, true, std::nullopt, addToCost, 55, 0},
        {"no row for the customer, markup as discount", true, true, std::nullopt, discount10, 100, 10},
        {"no row for the customer, markup of no known kind", true, true, std::nullopt, otherKind, 100, 0},
        {"a fixed special price takes the customer's markup as discount", true, true, SpecialPrice{40, 0, 0}, addToCost,
         40, 10},
        {"a fixed special price keeps its own discount", true, true, SpecialPrice{40, 5, 0}, addToCost, 40, 5},
        {"a special discount on the list price", true, true, SpecialPrice{0, 5, 0}, plain, 100, 5},
        {"a special markup on cost", true, true, SpecialPrice{0, 0, 20}, plain, 60, 0},
        {"a special markup on cost with the customer's discount", true, true, SpecialPrice{0, 0, 20}, discount10, 60,
         10},
        {"an empty special row", true, true, SpecialPrice{0, 0, 0}, discount10, 100, 0},
        {"the priority does not let special prices apply", false, true, SpecialPrice{40, 5, 0}, discount10, 100, 0},
    };
    for (const Case& c : cases) {
        pricing::PriceInputs in;
        in.listPrice = 100;
        in.cost = 50;
        in.specialPricing = c.specialPricing;
        in.specialsExist = c.specialsExist;
        in.special = c.special;
        in.customer = c.customer;
        const pricing::Priced out = pricing::price(in);
        EXPECT_DOUBLE_EQ(out.price, c.price) << c.what;
        EXPECT_DOUBLE_EQ(out.discount, c.discount) << c.what;
    }
}

// A missing flag and both "true" and "false" let special prices apply; other text, including
// "True" with a capital, does not.
TEST(PriceRules, PartsChargingFlagAndPriceColumns) {
    EXPECT_TRUE(pricing::specialPricingApplies(std::nullopt));
    EXPECT_TRUE(pricing::specialPricingApplies(QStringLiteral("true")));
    EXPECT_TRUE(pricing::specialPricingApplies(QStringLiteral("false")));
    for (const char* other : {"", "True", "0"})
        EXPECT_FALSE(pricing::specialPricingApplies(QString::fromLatin1(other))) << other;
    EXPECT_EQ(pricing::priceColumn(u"3"), QStringLiteral("Price3"));
    // A level that is empty or out of range, such as 6, gives no column name, so callers must
    // check for an empty result before building SQL with it.
    EXPECT_EQ(pricing::priceColumn(u""), QString());
    EXPECT_EQ(pricing::priceColumn(u"6"), QString());
    // The second argument is a percentage taken off: 200 less 15 percent is 170, and three of
    // those make 510.
    EXPECT_DOUBLE_EQ(pricing::PriceCalculate(200, 15), 170);
    EXPECT_DOUBLE_EQ(pricing::partTotal(3, 170), 510);
}

// Binary fractions leave traces: 15 * 8.20 is just under 123 and 0.1 + 0.2 just over 0.3, and
// neither may reach the stored text. A million is written out without an exponent, negative zero
// loses its sign and NaN becomes "0".
TEST(NumberText, ComputedNumbersAreStoredWithoutNoiseOrExponent) {
    EXPECT_EQ(numberText(15 * 8.20), QStringLiteral("123"));
    EXPECT_EQ(numberText(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(numberText(1000000.0), QStringLiteral("1000000"));
    EXPECT_EQ(numberText(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(numberText(-0.0), QStringLiteral("0"));
    EXPECT_EQ(numberText(NAN), QStringLiteral("0"));
}
