/*
 * Turns normalised time into eased progress: Evaluate settles both ends itself and hands values
 * strictly between 0 and 1 to the chosen curve.
 */
#include "Ease.h"

#include <cmath>

namespace engine::ease {

// Half a cosine wave, flipped and scaled: t = 0.25 gives -0.5 * (0.707 - 1), about 0.146.
float InOutSine(float t) {
    return -0.5f * (std::cos(3.14159265358979323846f * t) - 1.0f);
}

float Evaluate(Ease e, float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (e) {
        case Ease::Linear:
            return Linear(t);
        case Ease::OutBack:
            return OutBack(t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutQuart:
            return OutQuart(t);
        case Ease::InQuad:
            return InQuad(t);
        case Ease::InOutQuad:
            return InOutQuad(t);
        case Ease::OutCubic:
            return OutCubic(t);
        case Ease::InOutSine:
            return InOutSine(t);
        case Ease::Default:
        case Ease::OutQuad:
            return OutQuad(t);
    }
    // Reached only by a value outside the enumerators; progress is then linear.
    return t;
}

}  // namespace engine::ease
