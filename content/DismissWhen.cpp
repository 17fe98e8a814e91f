/*
 * Calls dismiss on each update in which condition holds, provided both are set.
 */
#include "content/DismissWhen.h"

void DismissWhen::Update() {
    if (condition && dismiss && condition()) dismiss();
}
