/*
 * Shows one tab's name and look and passes its clicks on with the tab itself as the argument.
 */
#include "frontend/CategoryItem.h"

#include "frontend/FrontendWidgets.h"
#include "platform/core/TypeInfo.h"

namespace {
constexpr float kUnselectedAlpha = 0.35f;
}

void CategoryItem::describe(vb::TypeInfo<CategoryItem>& t) {
    t.field("btn_Category", &CategoryItem::btn_Category)
        .field("spr_Selected", &CategoryItem::spr_Selected)
        .field("spr_UnSelected", &CategoryItem::spr_UnSelected)
        .field("canvasGroup", &CategoryItem::canvasGroup)
        .field("txt_CategoryName", &CategoryItem::txt_CategoryName)
        .field("category", &CategoryItem::category)
        .method("OnCategoryClick", &CategoryItem::OnCategoryClick);
}

void CategoryItem::onCreate() {
    // A CanvasGroup on the tab's own entity takes the place of the one set in the field.
    if (auto* own = getComponent<vb::CanvasGroup>()) canvasGroup = own;
    frontend::onClick(btn_Category, this, &CategoryItem::OnCategoryClick);
}

void CategoryItem::InitCategory(const vb::Asset<vb::Sprite>& spr, const std::string& name) {
    // This sprite lasts only until the next ShowState, which puts its own on the same button.
    ShowSprite(spr);
    frontend::setText(txt_CategoryName, name);
    category = name;
}

void CategoryItem::OnCategoryClick() {
    if (!onCategory.empty()) onCategory.invoke(*this);
}

void CategoryItem::ShowSprite(const vb::Asset<vb::Sprite>& spr) {
    vb::Button* button = btn_Category.get();
    if (!button) return;
    if (auto* image = button->getComponent<vb::Image>()) image->sprite = spr;
}

void CategoryItem::ShowState(bool selected) {
    ShowSprite(selected ? spr_Selected : spr_UnSelected);
    // With a group, both opacity and touch go through it; without one only the button's touch
    // changes and the opacity stays as it was.
    if (vb::CanvasGroup* group = canvasGroup.get()) {
        group->alpha = selected ? 1.0f : kUnselectedAlpha;
        // The selected tab takes no touches, so it cannot be picked again.
        group->interactable = !selected;
    } else {
        frontend::setInteractable(btn_Category, !selected);
    }
}
