/*
 * Keeps a history of notices, logs each one and passes it to the presenter if set.
 */
#include "eng/Notice.h"

#include "eng/Log.h"

namespace eng {

Notice& Notice::getInstance() {
    static Notice instance;
    return instance;
}

void Notice::show(const std::string& text) {
    history_.push(text);
    log("Notice: %s", text.c_str());
    if (presenter_) presenter_(text);
}

}  // namespace eng
