/*
 * Runs a small sequence on a hero's face and a paper label, neither of which it owns.
 * bringTalkingPersonIn creates the face, and startTalkingAnimation then starts two timers on it,
 * one that types and one that returns the face to listening. The timers call back into this
 * object, so detach has to run before the object or its nodes go away.
 */
#include "common/TalkingPersonPresenter.h"

#include "common/HeroTable.h"
#include "eng/Engine.h"

namespace {
constexpr const char* TYPING_KEY = "updatePaperText";
constexpr const char* LISTEN_KEY = "startListeningAnimation";
}  // namespace

std::string TalkingPersonPresenter::skeletonWord(int heroId) { return HeroTable::skeletonPrefix(heroId); }

float TalkingPersonPresenter::scaleFactor(int heroId) { return HeroTable::portraitScale(heroId); }

eng::SkeletonAnimation* TalkingPersonPresenter::bringTalkingPersonIn(eng::Node* parent, int z, int heroId, float scale,
                                                                     const eng::Vec2& from, const eng::Vec2& to,
                                                                     std::function<void()> onArrived) {
    if (!parent) return nullptr;
    const std::string word = skeletonWord(heroId);
    auto person = eng::SkeletonAnimation::createWithFile(word + "_front_face.json", word + "_front_face.atlas", 1.f);
    if (!person) return nullptr;
    person->setScale(scale);
    person->setPosition(from);
    person->setAnimation(0, "listening", true);
    parent->addChild(person, z);
    person_ = person.get();
    auto slide = eng::MoveTo::create(SLIDE_SECONDS, to);
    if (onArrived) {
        person->runAction(eng::Sequence::create({slide.get(), eng::CallFunc::create(std::move(onArrived)).get()}).get());
    } else {
        person->runAction(slide.get());
    }
    return person_;
}

void TalkingPersonPresenter::startTalkingAnimation(const std::string& text) {
    text_ = text;
    if (label_) label_->setString("");
    if (!person_) {
        // The timers live on the face, so without one nothing could type; the whole text appears
        // at once.
        if (label_) label_->setString(text_);
        return;
    }
    // Ticks left from an earlier remark would type extra bytes, and its old listening timer would
    // end the new talking too soon.
    person_->unschedule(TYPING_KEY);
    person_->unschedule(LISTEN_KEY);
    person_->setAnimation(0, "talking", true);
    const unsigned bytes = static_cast<unsigned>(text_.size());
    // The repeat count excludes the first run, so 5 bytes give 4 repeats, five ticks and listening
    // after 0.2 s. For an empty text, bytes - 1 would wrap to a huge unsigned number, hence the
    // check.
    if (bytes > 0)
        person_->schedule([this](float) { updatePaperText(); }, TYPE_INTERVAL, bytes - 1, TYPE_INTERVAL, TYPING_KEY);
    person_->scheduleOnce([this](float) { startListeningAnimation(); }, static_cast<float>(bytes) * TYPE_INTERVAL,
                          LISTEN_KEY);
}

void TalkingPersonPresenter::startListeningAnimation() {
    if (person_) person_->setAnimation(0, "listening", true);
}

void TalkingPersonPresenter::updatePaperText() {
    if (!label_) return;
    // The label's own length is the typing position, so no counter is kept; a tick after the full
    // text changes nothing.
    const size_t shown = label_->getString().size();
    if (shown < text_.size()) label_->setString(text_.substr(0, shown + 1));
}

void TalkingPersonPresenter::detach() {
    if (person_) {
        person_->unschedule(TYPING_KEY);
        person_->unschedule(LISTEN_KEY);
    }
    person_ = nullptr;
    label_ = nullptr;
}
