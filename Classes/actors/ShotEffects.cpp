#include "actors/ShotEffects.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "eng/Actions.h"
#include "eng/Files.h"

namespace {
// Over the figures and the projectiles beside them.
constexpr int EFFECT_Z = 50;

void popAndGo(eng::Sprite* sprite, float seconds) {
    sprite->runAction(eng::Sequence::create({eng::ScaleBy::create(seconds, 1.3f).get(), eng::RemoveSelf::create().get()}).get());
}
}  // namespace

void ShotEffects::muzzleFlash(eng::Node* layer, const eng::Vec2& at, float rotation, float size) {
    if (!layer) return;
    auto flash = eng::Sprite::create("muzzle_flash.png");
    if (!flash) return;
    flash->setScale(size / std::max(1.f, flash->getContentSize().width));
    // The picture's middle is the fire's root: it lies on the muzzle and points the shot's way.
    flash->setPosition(at);
    flash->setRotation(rotation);
    layer->addChild(flash.get(), EFFECT_Z);
    popAndGo(flash.get(), FLASH_SECONDS);
}

void ShotEffects::hitSpark(eng::Node* target, const eng::Vec2& at, float size) {
    if (!target) return;
    auto spark = eng::Sprite::create("hit_spark.png");
    if (!spark) return;
    spark->setScale(size / std::max(1.f, spark->getContentSize().width));
    // On the field beside the figure, over the hit's red flash that the field draws over every
    // walker: on the figure itself the flash hid it.
    eng::Node* field = target->getParent();
    if (field) {
        spark->setPosition(field->convertToNodeSpace(target->convertToWorldSpace(at)));
        field->addChild(spark.get(), OVER_HIT_FLASH_Z);
    } else {
        spark->setPosition(at);
        target->addChild(spark.get(), EFFECT_Z);
    }
    popAndGo(spark.get(), SPARK_SECONDS);
}

eng::Sprite* ShotEffects::iceCrust(eng::Node* target, const eng::Vec2& foot, const eng::Size& box) {
    if (!target) return nullptr;
    auto ice = eng::Sprite::create("ice_crust.png");
    if (!ice) return nullptr;
    const eng::Size own = ice->getContentSize();
    ice->setScaleX(box.width / std::max(1.f, own.width));
    ice->setScaleY(box.height / std::max(1.f, own.height));
    ice->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    ice->setPosition(foot);
    // Frozen, the figure a player picks out is the block of ice with the zombie in it.
    ice->setNote("figure", "ice");
    target->addChild(ice.get(), EFFECT_Z);
    return ice.get();
}

eng::Size ShotEffects::figureSize(const std::string& skeleton) {
    static std::map<std::string, eng::Size> known;
    auto it = known.find(skeleton);
    if (it != known.end()) return it->second;
    eng::Size size;
    if (std::optional<std::string> text = eng::Files::getInstance().getStringFromFile(skeleton + ".json")) {
        const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_object() && doc.contains("skeleton") && doc["skeleton"].is_object())
            size = eng::Size(doc["skeleton"].value("width", 0.f), doc["skeleton"].value("height", 0.f));
    }
    known[skeleton] = size;
    return size;
}
