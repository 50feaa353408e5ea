// libFuzzer target for the objective-data formula evaluator: whatever a
// stored formula and the raw values put into it make of the text, evaluating
// it must neither crash nor hang; a formula nested too deep is refused with
// a RuleError, never followed down until the stack runs out. Built by
// scripts/fuzz.sh with clang.

#include "evaluation/objective/FormulaEvaluator.h"
#include "platform/core/AppError.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString formula = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const std::optional<double> value = evaluation::objective::evaluateFormula(formula);
        if (value && !std::isfinite(*value))
            std::abort();   // a value is always a number the window can show
    } catch (const platform::RuleError&) {
    }
    return 0;
}
