#include "identification/CursorReadout.h"

#include "appcore/IdentificationTexts.h"

#include <QStringList>

#include <cmath>

QString CursorReadout::at(const Measurement &measurement, double x) const
{
    const Measurement::Curves drawn = measurement.drawn();
    const long k = std::lround(x);
    if (k < 0 || static_cast<std::size_t>(k) >= drawn.size())
        return {};
    const auto i = static_cast<std::size_t>(k);
    QStringList lines{IdentificationTexts::cursorTitle(static_cast<int>(k), periodMs)};
    lines << QStringLiteral("%1: %2").arg(curveNames[0]).arg(drawn.a[i]);
    lines << QStringLiteral("%1: %2").arg(curveNames[1]).arg(drawn.b[i]);
    if (models) {
        const std::array<const CurveIdentification *, 2> curves{&models->a, &models->b};
        for (std::size_t motor = 0; motor < 2; ++motor) {
            if (const auto &model = curves[motor]->model)
                lines << QStringLiteral("%1: %2").arg(modelNames[motor], IdentificationTexts::level(model->at(x)));
        }
    }
    return lines.join(QLatin1Char('\n'));
}
