// The zoom steps, the first start's choice and the mapping of screen pixels back to the surface.
#include "view/Zoom.h"

#include <gtest/gtest.h>

using namespace torvale;

TEST(Zoom, StepsStayWithin100And300Percent) {
    EXPECT_EQ(ZoomIn(1), 2);
    EXPECT_EQ(ZoomIn(3), 3);
    EXPECT_EQ(ZoomOut(2), 1);
    EXPECT_EQ(ZoomOut(1), 1);
    for (const auto& [stored, zoom] : {std::pair{-4, 1}, {0, 1}, {2, 2}, {3, 3}, {40, 3}})
        EXPECT_EQ(ClampZoom(stored), zoom) << stored;
}

TEST(Zoom, AFirstStartTakesTheDevicePixelRatio) {
    for (const auto& [ratio, zoom] : {std::pair{1.0, 1},
                                      {1.25, 1},
                                      {1.5, 1},
                                      {1.75, 2},
                                      {2.0, 2},
                                      {2.5, 2},
                                      {3.0, 3},
                                      {4.0, 3}})
        EXPECT_EQ(FirstZoom(ratio), zoom) << ratio;
}

TEST(Zoom, EveryPixelOfABlockIsTheSameSurfacePixel) {
    for (int zoom = MinZoom; zoom <= MaxZoom; ++zoom)
        for (int surface : {0, 1, 24, 25, 707})
            for (int within = 0; within < zoom; ++within)
                EXPECT_EQ(SurfaceCoordinate(surface * zoom + within, zoom), surface)
                    << surface << " at " << zoom;
    // Left of the surface stays left of it.
    EXPECT_EQ(SurfaceCoordinate(-1, 3), -1);
}
