#pragma once
// One tab of the category store. A click tells whoever listens to onCategory which tab it was.
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

class CategoryItem : public vb::Component {
public:
    static void describe(vb::TypeInfo<CategoryItem>& t);

    vb::Event<CategoryItem&> onCategory;
    vb::Ref<vb::Button> btn_Category;
    vb::Asset<vb::Sprite> spr_Selected;
    vb::Asset<vb::Sprite> spr_UnSelected;
    vb::Ref<vb::CanvasGroup> canvasGroup;
    vb::Ref<vb::Text> txt_CategoryName;
    std::string category;

    void InitCategory(const vb::Asset<vb::Sprite>& spr, const std::string& name);
    void OnCategoryClick();
    const std::string& GetCategory() const { return category; }

    // The tab's look: the sprite on its button, its opacity, and whether it takes touches.
    void ShowState(bool selected);

    void onCreate() override;

private:
    void ShowSprite(const vb::Asset<vb::Sprite>& spr);
};
