#pragma once
// One item entry of the category store: title, picture, what it gives and its price; a click buys it.
#include <string>

#include "frontend/SubCategoryAttributes.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class UIStoreSubCategory : public vb::Component {
public:
    static void describe(vb::TypeInfo<UIStoreSubCategory>& t);

    vb::Ref<vb::Text> txt_Tittle;
    vb::Ref<vb::Text> txt_Description;
    vb::Ref<vb::Text> txt_Price;
    vb::Ref<vb::Image> spr_Image;
    vb::Ref<vb::Button> btn_Category;
    std::string category;
    SubCategoryAttributes itemAttributes;

    // The icon is not shown: the entry shows the item's own picture.
    void InitItem(const std::string& cate, const vb::Asset<vb::Sprite>& icon,
                  const SubCategoryAttributes& item);
    const std::string& GetCategory() const { return category; }
    void OnCategory();

    void onCreate() override;
};
