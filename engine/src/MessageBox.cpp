/*
 * Adds each message to a history, logs it, and then hands it to the presenter if one is set.
 */
#include "eng/MessageBox.h"

#include "eng/Log.h"

namespace eng {

MessageBox& MessageBox::getInstance() {
    static MessageBox instance;
    return instance;
}

void MessageBox::show(const std::string& text, const std::string& title) {
    history_.push({title, text});
    log("MessageBox: %s / %s", title.c_str(), text.c_str());
    if (presenter_) presenter_(title, text);
}

}  // namespace eng
