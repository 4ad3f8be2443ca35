#include "panels/MyScrollView.h"

using namespace engine;

// A plain scroll view; the engine makes the container node that holds the page.
RefPtr<MyScrollView> MyScrollView::create(Size viewSize) {
    RefPtr<MyScrollView> view(new MyScrollView());
    if (!view->initWithViewSize(viewSize, nullptr)) return {};
    return view;
}
