/*
 * Checks which sentence a user sees for a failure: the message of the project's own error if it
 * has one, otherwise the wording that the screen passes in.
 */
#include "engine/runtime/errors.h"

#include "tests/support/testing.h"

#include <stdexcept>

namespace veltram::test {
namespace {

using namespace engine;

TEST(Errors, AFailureShowsItsOwnSentenceOrTheScreensWording) {
    const QString wording = "Не удалось сохранить";
    // An empty message or one of spaces counts as none, and the text of a standard exception is
    // not shown: "index out of range" gives way to the wording.
    const struct {
        std::exception_ptr failure;
        QString shown;
    } cases[] = {
        {std::make_exception_ptr(StateError("Запись изменилась на другом устройстве")),
         "Запись изменилась на другом устройстве"},
        {std::make_exception_ptr(FormatError("Файл дневника повреждён")),
         "Файл дневника повреждён"},
        {std::make_exception_ptr(FormatError(QString())), wording},
        {std::make_exception_ptr(StateError("  ")), wording},
        {std::make_exception_ptr(std::runtime_error("index out of range")), wording},
        {std::make_exception_ptr(CancelledError()), wording},
    };
    for (const auto& [failure, shown] : cases)
        EXPECT_EQ(failureSentence(failure, wording), shown) << shown.toStdString();
    // A timeout is made without a message here, yet has a sentence of its own that wins over the
    // wording.
    EXPECT_EQ(failureSentence(TimeoutError(), wording), "Время ожидания истекло");
}

} // namespace
} // namespace veltram::test
