// The buy menu's frame and items as the match controller's template builds them:
// a frame with the three section buttons and a close button over the three item
// containers, and the item of one weapon (children by position: 0 name, 1 price,
// 2 fire type, 3 clip, 4 reserve, 5 head, 6 torso and 7 limbs damage, 8 the buy
// button with its WeaponBuy and label, 9 the set of weapon pictures).
#pragma once

namespace engine {
class Engine;
class GameObject;
class Transform;
}  // namespace engine
class BuyMenu;

// Builds the frame under the canvas, hidden, and gives it to `menu`.
void BuildBuyMenu(engine::Engine& engine, engine::Transform& canvas, BuyMenu& menu);

// One item, empty, inside a container.
engine::GameObject& BuildBuyItem(engine::Engine& engine, engine::Transform& container);
