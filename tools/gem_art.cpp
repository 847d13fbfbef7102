#include "tools/gem_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct Rgb {
  double r, g, b;
};

struct Point {
  double x, y;
};

// Base colours picked far apart in hue and in lightness, so kinds differ even without the shape.
constexpr unsigned baseColours[GemKinds] = {
    0xD8283A,  // round: ruby red
    0x2F6FE0,  // square: sapphire blue
    0x2DB84E,  // diamond: emerald green
    0xF2C41C,  // triangle: topaz yellow
    0x8E44D6,  // hexagon: amethyst violet
    0xF47A16,  // star: amber orange
    0x22C4D8,  // drop: aquamarine cyan
    0xEE5AAE,  // heart: rose pink
};

Rgb FromHex(unsigned hex) { return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0}; }

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

constexpr Rgb White = {1, 1, 1};
constexpr Rgb Black = {0, 0, 0};

// Shade of a surface tilted toward `normal` (2-D, outward) under a light from the upper left:
// 0 is the darkest facet, 1 the brightest.
double FacetLight(Point normal) {
  const double lx = -0.55, ly = -0.83;
  return 0.5 + 0.5 * (normal.x * lx + normal.y * ly);
}

Rgb FacetColour(Rgb base, double light) {
  if (light >= 0.5) return Mix(base, White, (light - 0.5) * 0.9);
  return Mix(base, Black, (0.5 - light) * 0.75);
}

void SetSource(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void PolygonPath(cairo_t* cr, const Point* v, int n) {
  cairo_move_to(cr, v[0].x, v[0].y);
  for (int i = 1; i < n; ++i) cairo_line_to(cr, v[i].x, v[i].y);
  cairo_close_path(cr);
}

// A cut stone: bevel facets from the outline to a smaller table in the middle, each lit by its slope.
void DrawFaceted(cairo_t* cr, Rgb base, const Point* outer, int n, Point centre, double tableScale) {
  Point inner[16];
  for (int i = 0; i < n; ++i)
    inner[i] = {centre.x + (outer[i].x - centre.x) * tableScale, centre.y + (outer[i].y - centre.y) * tableScale};

  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const double ex = outer[j].x - outer[i].x, ey = outer[j].y - outer[i].y;
    const double len = std::hypot(ex, ey);
    Point normal = {ey / len, -ex / len};
    const Point mid = {(outer[i].x + outer[j].x) / 2 - centre.x, (outer[i].y + outer[j].y) / 2 - centre.y};
    if (normal.x * mid.x + normal.y * mid.y < 0) normal = {-normal.x, -normal.y};
    cairo_move_to(cr, outer[i].x, outer[i].y);
    cairo_line_to(cr, outer[j].x, outer[j].y);
    cairo_line_to(cr, inner[j].x, inner[j].y);
    cairo_line_to(cr, inner[i].x, inner[i].y);
    cairo_close_path(cr);
    SetSource(cr, FacetColour(base, FacetLight(normal)));
    // A hairline stroke closes the seams between neighbouring facets.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
  }

  // The table: lighter toward the top left.
  double minX = inner[0].x, maxX = inner[0].x, minY = inner[0].y, maxY = inner[0].y;
  for (int i = 1; i < n; ++i) {
    minX = std::min(minX, inner[i].x), maxX = std::max(maxX, inner[i].x);
    minY = std::min(minY, inner[i].y), maxY = std::max(maxY, inner[i].y);
  }
  cairo_pattern_t* table = cairo_pattern_create_linear(minX, minY, maxX, maxY);
  const Rgb light = Mix(base, White, 0.32), dark = Mix(base, Black, 0.12);
  cairo_pattern_add_color_stop_rgb(table, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(table, 1, dark.r, dark.g, dark.b);
  PolygonPath(cr, inner, n);
  cairo_set_source(cr, table);
  cairo_fill(cr);
  cairo_pattern_destroy(table);

  // Fine light edges between the facets give the cut its crispness.
  cairo_set_line_width(cr, 0.8);
  SetSource(cr, White, 0.28);
  for (int i = 0; i < n; ++i) {
    cairo_move_to(cr, outer[i].x, outer[i].y);
    cairo_line_to(cr, inner[i].x, inner[i].y);
  }
  PolygonPath(cr, inner, n);
  cairo_stroke(cr);
}

// A polished stone: a round gradient lit from the upper left, a darker rim and a light bounce below.
void DrawSmooth(cairo_t* cr, Rgb base, double cx, double cy, double r) {
  cairo_pattern_t* body = cairo_pattern_create_radial(cx - 0.35 * r, cy - 0.4 * r, 0.05 * r, cx, cy, 1.05 * r);
  const Rgb light = Mix(base, White, 0.45), dark = Mix(base, Black, 0.45);
  cairo_pattern_add_color_stop_rgb(body, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(body, 0.45, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(body, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);

  // Light thrown back from below, inside the lower right of the outline.
  cairo_save(cr);
  cairo_clip_preserve(cr);
  cairo_pattern_t* bounce =
      cairo_pattern_create_radial(cx + 0.3 * r, cy + 0.55 * r, 0, cx + 0.3 * r, cy + 0.55 * r, 0.6 * r);
  const Rgb glow = Mix(base, White, 0.35);
  cairo_pattern_add_color_stop_rgba(bounce, 0, glow.r, glow.g, glow.b, 0.55);
  cairo_pattern_add_color_stop_rgba(bounce, 1, glow.r, glow.g, glow.b, 0);
  cairo_set_source(cr, bounce);
  cairo_fill(cr);
  cairo_pattern_destroy(bounce);
  cairo_restore(cr);
}

void DrawOutline(cairo_t* cr, Rgb base, double width) {
  SetSource(cr, Mix(base, Black, 0.62));
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A soft oval gleam; its colour stays below the key white once composed (at most 254 per channel).
void DrawGleam(cairo_t* cr, double x, double y, double rx, double ry, double angle, double strength) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* gleam = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(gleam, 0, 1, 1, 1, strength);
  cairo_pattern_add_color_stop_rgba(gleam, 0.5, 1, 1, 1, strength * 0.55);
  cairo_pattern_add_color_stop_rgba(gleam, 1, 1, 1, 1, 0);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_set_source(cr, gleam);
  cairo_fill(cr);
  cairo_pattern_destroy(gleam);
  cairo_restore(cr);
}

// A small four-pointed sparkle.
void DrawSparkle(cairo_t* cr, double x, double y, double size, double alpha) {
  cairo_move_to(cr, x, y - size);
  cairo_curve_to(cr, x + 0.12 * size, y - 0.12 * size, x + 0.12 * size, y - 0.12 * size, x + size, y);
  cairo_curve_to(cr, x + 0.12 * size, y + 0.12 * size, x + 0.12 * size, y + 0.12 * size, x, y + size);
  cairo_curve_to(cr, x - 0.12 * size, y + 0.12 * size, x - 0.12 * size, y + 0.12 * size, x - size, y);
  cairo_curve_to(cr, x - 0.12 * size, y - 0.12 * size, x - 0.12 * size, y - 0.12 * size, x, y - size);
  cairo_close_path(cr);
  SetSource(cr, White, alpha);
  cairo_fill(cr);
}

void RegularPolygon(Point* v, int n, double cx, double cy, double r, double startAngle) {
  for (int i = 0; i < n; ++i) {
    const double a = startAngle + 2 * std::numbers::pi * i / n;
    v[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
  }
}

void DrawPolygonGem(cairo_t* cr, Rgb base, const Point* v, int n, Point centre, double tableScale, double r,
                    Point gleam) {
  DrawFaceted(cr, base, v, n, centre, tableScale);
  PolygonPath(cr, v, n);
  DrawOutline(cr, base, std::max(1.2, r * 0.05));
  DrawGleam(cr, gleam.x, gleam.y, 0.3 * r, 0.16 * r, -0.6, 0.7);
  DrawSparkle(cr, gleam.x - 0.04 * r, gleam.y - 0.02 * r, 0.2 * r, 0.9);
}

struct Disc {
  double x, y, r;
};

struct Oval {
  double x, y, rx, ry, angle;
};

using OutlinePath = void (*)(cairo_t* cr, double cx, double cy, double r);

// A polished stone of outline `path` (traced again for the rim, as filling clears it), its body lit as the
// disc `body`, with a gleam and a sparkle on top.
void DrawPolishedGem(cairo_t* cr, Rgb base, OutlinePath path, double cx, double cy, double r, Disc body, Oval gleam,
                     Disc sparkle) {
  path(cr, cx, cy, r);
  DrawSmooth(cr, base, body.x, body.y, body.r);
  path(cr, cx, cy, r);
  DrawOutline(cr, base, std::max(1.2, r * 0.05));
  DrawGleam(cr, gleam.x, gleam.y, gleam.rx, gleam.ry, gleam.angle, 0.85);
  DrawSparkle(cr, sparkle.x, sparkle.y, sparkle.r, 0.9);
}

void RoundPath(cairo_t* cr, double cx, double cy, double r) {
  cairo_arc(cr, cx, cy, 0.93 * r, 0, 2 * std::numbers::pi);
}

// Tip at the top, a round belly below; fits the square of half-side r.
void DropPath(cairo_t* cr, double cx, double cy, double r) {
  const double bellyY = cy + 0.3 * r, bellyR = 0.66 * r;
  cairo_move_to(cr, cx, cy - 0.98 * r);
  cairo_curve_to(cr, cx + 0.12 * r, cy - 0.62 * r, cx + bellyR, cy - 0.18 * r, cx + bellyR, bellyY);
  cairo_arc(cr, cx, bellyY, bellyR, 0, std::numbers::pi);
  cairo_curve_to(cr, cx - bellyR, cy - 0.18 * r, cx - 0.12 * r, cy - 0.62 * r, cx, cy - 0.98 * r);
  cairo_close_path(cr);
}

void HeartPath(cairo_t* cr, double cx, double cy, double r) {
  auto p = [&](double ux, double uy) { return Point{cx + ux * r, cy + uy * r}; };
  const Point tip = p(0, 0.9);
  cairo_move_to(cr, tip.x, tip.y);
  Point a = p(-0.5, 0.5), b = p(-0.98, 0.12), c = p(-0.96, -0.36);
  cairo_curve_to(cr, a.x, a.y, b.x, b.y, c.x, c.y);
  a = p(-0.94, -0.86), b = p(-0.24, -1.0), c = p(0, -0.52);
  cairo_curve_to(cr, a.x, a.y, b.x, b.y, c.x, c.y);
  a = p(0.24, -1.0), b = p(0.94, -0.86), c = p(0.96, -0.36);
  cairo_curve_to(cr, a.x, a.y, b.x, b.y, c.x, c.y);
  a = p(0.98, 0.12), b = p(0.5, 0.5);
  cairo_curve_to(cr, a.x, a.y, b.x, b.y, tip.x, tip.y);
  cairo_close_path(cr);
}

}  // namespace

unsigned GemArtBaseColour(int kind) { return baseColours[kind]; }

void GemArtDraw(cairo_t* cr, int kind, double cx, double cy, double r) {
  const Rgb base = FromHex(baseColours[kind]);
  cairo_save(cr);
  cairo_new_path(cr);
  switch (kind) {
    case 0: {  // round
      DrawPolishedGem(cr, base, RoundPath, cx, cy, r, {cx, cy, 0.93 * r},
                      {cx - 0.36 * r, cy - 0.42 * r, 0.34 * r, 0.2 * r, -0.7}, {cx - 0.4 * r, cy - 0.44 * r, 0.18 * r});
      break;
    }
    case 1: {  // square
      Point v[4];
      RegularPolygon(v, 4, cx, cy, 0.8 * std::sqrt(2.0) * r, std::numbers::pi / 4);
      DrawPolygonGem(cr, base, v, 4, {cx, cy}, 0.56, r, {cx - 0.3 * r, cy - 0.3 * r});
      break;
    }
    case 2: {  // diamond: a rhombus standing on its point
      const Point v[4] = {{cx, cy - 0.98 * r}, {cx + 0.8 * r, cy}, {cx, cy + 0.98 * r}, {cx - 0.8 * r, cy}};
      DrawPolygonGem(cr, base, v, 4, {cx, cy}, 0.5, r, {cx - 0.2 * r, cy - 0.24 * r});
      break;
    }
    case 3: {  // triangle, point up, centred on its box
      Point v[3];
      RegularPolygon(v, 3, cx, cy + 0.28 * r, 1.12 * r, -std::numbers::pi / 2);
      DrawPolygonGem(cr, base, v, 3, {cx, cy + 0.28 * r}, 0.45, r, {cx - 0.14 * r, cy - 0.05 * r});
      break;
    }
    case 4: {  // hexagon, point up
      Point v[6];
      RegularPolygon(v, 6, cx, cy, 0.98 * r, -std::numbers::pi / 2);
      DrawPolygonGem(cr, base, v, 6, {cx, cy}, 0.55, r, {cx - 0.25 * r, cy - 0.3 * r});
      break;
    }
    case 5: {  // five-pointed star
      Point v[10];
      const double sy = cy + 0.09 * r;
      for (int i = 0; i < 10; ++i) {
        const double a = -std::numbers::pi / 2 + std::numbers::pi * i / 5;
        const double rr = (i % 2 == 0 ? 1.04 : 0.46) * r;
        v[i] = {cx + rr * std::cos(a), sy + rr * std::sin(a)};
      }
      DrawPolygonGem(cr, base, v, 10, {cx, sy}, 0.38, r, {cx - 0.12 * r, sy - 0.16 * r});
      break;
    }
    case 6: {  // drop
      DrawPolishedGem(cr, base, DropPath, cx, cy, r, {cx, cy + 0.25 * r, 0.72 * r},
                      {cx - 0.28 * r, cy + 0.05 * r, 0.28 * r, 0.16 * r, -1.1},
                      {cx - 0.3 * r, cy + 0.02 * r, 0.16 * r});
      break;
    }
    default: {  // heart
      DrawPolishedGem(cr, base, HeartPath, cx, cy, r, {cx, cy, 0.95 * r},
                      {cx - 0.48 * r, cy - 0.42 * r, 0.26 * r, 0.15 * r, -0.8},
                      {cx - 0.5 * r, cy - 0.44 * r, 0.16 * r});
      break;
    }
  }
  cairo_restore(cr);
}
