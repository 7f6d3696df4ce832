#include "battle/popups/ResultPictureLayout.h"

#include <algorithm>

#include "common/Common.h"
#include "eng/Director.h"

eng::RefPtr<eng::Sprite> ResultPictureLayout::makeBackground(const std::string& image) {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    auto background = eng::Sprite::create(image);
    background->setScale(visible.height / std::max(1.f, background->getContentSize().height));
    background->setPosition(visible.width / 2.f, visible.height / 2.f);
    return background;
}

eng::Label* ResultPictureLayout::addAmountLabel(eng::Sprite* background, int amount, float heightFraction) {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    auto label = eng::Label::createWithTTF(std::to_string(amount), Common::FONT_NAME, visible.height / 700.f * 50.f,
                                           eng::Size(0.2f * visible.width, 0.15f * visible.height),
                                           eng::TextHAlignment::Left, eng::TextVAlignment::Center);
    label->setColor(eng::Color3B::WHITE);
    label->setPosition(1.85f * visible.height, heightFraction * visible.height);
    background->addChild(label);
    return label.get();
}
