#include "recovery/recovery_checkin_form.h"
#include "recovery/recovery_texts.h"

#include "tests/recovery/recovery_samples.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

TEST(RecoveryTextsTest, SleepAndMeansAreWrittenAsTheCardsShowThem) {
    const std::pair<std::optional<int>, const char*> sleeps[] = {
        {450, "7 ч 30 мин"}, {480, "8 ч"},      {5, "0 ч 5 мин"},   {0, "0 ч"},
        {1440, "24 ч"},      {61, "1 ч 1 мин"}, {std::nullopt, "—"}};
    for (const auto& [minutes, text] : sleeps)
        EXPECT_EQ(sleepLabel(minutes), text);
    const std::pair<std::optional<double>, const char*> means[] = {
        {4.5, "4,5"}, {4.0, "4"},    {11.0 / 3, "3,7"},
        {3.95, "4"},  {4.25, "4,3"}, {std::nullopt, "—"}};
    for (const auto& [mean, text] : means)
        EXPECT_EQ(meanLabel(mean), text);
    QStringList labels;
    for (int score = 0; score <= 6; ++score)
        labels.append(wellbeingLabel(score));
    EXPECT_EQ(labels,
              (QStringList{"—", "Очень плохо", "Плохо", "Обычно", "Хорошо", "Отлично", "—"}));
}

TEST(RecoveryTextsTest, SaysWhyNoTwoGroupsCanBeComparedYet) {
    EXPECT_EQ(comparisonShortfall(5), "Подходящих дней · 5 из 6. Нужны обе записи за каждую дату.");
    EXPECT_EQ(comparisonShortfall(0), "Подходящих дней · 0 из 6. Нужны обе записи за каждую дату.");
    EXPECT_EQ(comparisonShortfall(8), "Подходящих дней · 8. Пока недостаточно разных значений, "
                                      "чтобы сравнить две группы.");
    const auto format = [](qint64 minutes) { return sleepLabel(int(minutes)); };
    EXPECT_EQ(comparisonRange({{420, 4}, {420, 3}, {420, 5}}, format), "7 ч");
    EXPECT_EQ(comparisonRange({{360, 4}, {400, 3}, {420, 5}}, format), "6 ч – 7 ч");
}

TEST(RecoveryTextsTest, TheSummaryHasABlockPerDayWithRecordsNewestFirst) {
    const ScopedTimeZone zone("Europe/Berlin");
    const QDate end(2025, 3, 10);
    const RecoverySeries series({
        .end = end,
        .dayCount = 28,
        .now = instant("2025-03-10T22:00:00"),
        .entries = {RecoveryEntry(end, 4, 450), RecoveryEntry(end.addDays(-1), 2)},
        .energyDays = {energyDay(end.addDays(-1), {400}, false)},
        .workouts = {finishedOn("2025-03-09T10:00:00", {lift("Жим", sets(12))})},
    });
    EXPECT_EQ(recoveryShareBlocks(series),
              (std::vector<QString>{"10 мар 2025\nСон · 7 ч 30 мин\nСамочувствие · 4 из 5",
                                    "9 мар 2025\nСамочувствие · 2 из 5\nРабочие подходы · 12"}));
    EXPECT_EQ(recoveryShareTitle(series), "Восстановление · 11 фев 2025 — 10 мар 2025");
    const RecoverySeries empty({.end = end, .dayCount = 7});
    EXPECT_TRUE(recoveryShareBlocks(empty).empty());
}

class RecoveryCheckinFormTest : public testing::Test {
protected:
    static RecoveryDay day(std::optional<RecoveryEntry> entry,
                           std::optional<RecoveryEnergyDay> energy = {}) {
        return RecoveryDay{.date = march7, .entry = entry, .energy = energy};
    }

    static inline const QDate march7{2025, 3, 7};
};

TEST_F(RecoveryCheckinFormTest, ADayWithACompleteDiaryDayStartsWithItsSleepHidden) {
    RecoveryCheckinForm form(day(std::nullopt, energyDay(march7, {450})));
    EXPECT_EQ(form.score(), std::nullopt);
    EXPECT_FALSE(form.manual());
    EXPECT_EQ(form.sleepSentence(), "Из дневника энергии · 7 ч 30 мин");
    EXPECT_EQ(form.hours(), "7");
    EXPECT_EQ(form.minutes(), "30");
    EXPECT_EQ(form.pendingSleep(), std::nullopt);
    EXPECT_EQ(std::get<QString>(form.entry()), "Выберите оценку от 1 до 5");
    form.setScore(4);
    EXPECT_EQ(std::get<RecoveryEntry>(form.entry()), RecoveryEntry(march7, 4));
}

TEST_F(RecoveryCheckinFormTest, ASleepOfADayNotCompleteIsOfferedForConfirmation) {
    RecoveryCheckinForm form(day(std::nullopt, energyDay(march7, {360}, false)));
    EXPECT_EQ(form.sleepSentence(), "Незавершённый день · 6 ч. Подтвердите сон, чтобы учесть его.");
    EXPECT_EQ(form.pendingSleep(), 360);
    EXPECT_EQ(form.hours(), "");
    form.confirmPending();
    EXPECT_TRUE(form.manual());
    EXPECT_EQ(form.hours(), "6");
    EXPECT_EQ(form.minutes(), "00");
    form.setScore(3);
    EXPECT_EQ(std::get<RecoveryEntry>(form.entry()), RecoveryEntry(march7, 3, 360));

    const RecoveryCheckinForm nothing(day(std::nullopt));
    EXPECT_EQ(nothing.sleepSentence(), "Можно пропустить. Сон появится, если указать его в "
                                       "дневнике энергии и завершить день.");
}

TEST_F(RecoveryCheckinFormTest, AStoredCheckInWithItsOwnSleepOpensTyped) {
    const RecoveryCheckinForm form(day(RecoveryEntry(march7, 2, 425), energyDay(march7, {480})));
    EXPECT_EQ(form.score(), 2);
    EXPECT_TRUE(form.manual());
    EXPECT_EQ(form.hours(), "7");
    EXPECT_EQ(form.minutes(), "05");
}

TEST_F(RecoveryCheckinFormTest, TypedSleepIsAtMostADay) {
    struct Case {
        const char* hours;
        const char* minutes;
        std::optional<int> sleep;
    };
    const Case cases[] = {
        {"24", "", 1440},          {"24", "00", 1440},        {"24", "01", std::nullopt},
        {"", "30", std::nullopt},  {"0", "45", 45},           {"7", "5", 425},
        {"25", "0", std::nullopt}, {"3", "60", std::nullopt}, {"1a", "", std::nullopt},
        {"١", "", std::nullopt},   {"100", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hours) + ":" + c.minutes);
        EXPECT_EQ(RecoveryCheckinForm::typedSleep(c.hours, c.minutes), c.sleep);
        RecoveryCheckinForm form(day(std::nullopt));
        form.setScore(5);
        form.setManual(true);
        form.setHours(c.hours);
        form.setMinutes(c.minutes);
        if (c.sleep)
            EXPECT_EQ(std::get<RecoveryEntry>(form.entry()), RecoveryEntry(march7, 5, c.sleep));
        else
            EXPECT_EQ(std::get<QString>(form.entry()), RecoveryCheckinForm::badSleep);
    }
}

} // namespace
} // namespace veltram::test
