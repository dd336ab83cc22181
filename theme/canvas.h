// The one drawing interface of the themed controls.  A control draws into a
// Canvas; on screen that is a QPainterCanvas, in tests a RecordingCanvas that
// keeps every operation with its arguments, so geometry is checked exactly.
//
// Coordinates are the widget's: y grows downward.  Shadow offsets keep the
// convention of the theme files: a positive height moves the shadow UP on the
// screen, whatever the transform (the QPainter back end turns it into a
// screen offset of (width, -height)).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPainterPath;

namespace ludmark {

// A path made of the elements the controls use, kept as they were given so a
// recording shows rectangles as rectangles.
struct PathElement {
    enum class Kind { Rect, RoundedRect, MoveTo, LineTo, Close };
    Kind kind;
    QRectF rect;    // Rect, RoundedRect
    double rx = 0;  // RoundedRect
    double ry = 0;  // RoundedRect
    QPointF point;  // MoveTo, LineTo
    bool operator==(const PathElement&) const = default;
};

class Path {
   public:
    static Path rect(const QRectF& r);
    static Path roundedRect(const QRectF& r, double rx, double ry);

    Path& addRect(const QRectF& r);
    Path& moveTo(QPointF p);
    Path& lineTo(QPointF p);
    Path& close();
    Path& append(const Path& other);
    // Holes by the even-odd rule (a rectangle around a shape cuts the shape out).
    Path& setEvenOdd(bool on);

    bool evenOdd() const { return evenOdd_; }
    const std::vector<PathElement>& elements() const { return elements_; }
    Path translated(double dx, double dy) const;
    // The box of every point and rectangle of the path.
    QRectF bounds() const;
    QPainterPath toPainterPath() const;
    bool operator==(const Path&) const = default;

   private:
    std::vector<PathElement> elements_;
    bool evenOdd_ = false;
};

struct Shadow {
    QColor colour;
    QSizeF offset;    // +height: up on the screen
    double blur = 0;  // blur radius, in units
    bool operator==(const Shadow&) const = default;
};

struct TextStyle {
    QFont font;
    QColor colour;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = false;  // break lines at word boundaries to fit the rectangle's width
};

class Canvas {
   public:
    virtual ~Canvas() = default;

    // Graphics state: alpha, clip, transform and shadow are saved and restored together.
    virtual void save() = 0;
    virtual void restore() = 0;
    // The context alpha every later operation is drawn with (0..1).
    virtual void setAlpha(double alpha) = 0;
    // Intersects the clip with the path.
    virtual void clip(const Path& path) = 0;
    virtual void translate(double dx, double dy) = 0;
    // Degrees; positive turns the x axis toward the y axis (clockwise on screen).
    virtual void rotate(double degrees) = 0;
    virtual void scale(double sx, double sy) = 0;

    virtual void setShadow(const Shadow& shadow) = 0;
    virtual void clearShadow() = 0;

    virtual void fill(const Path& path, const QColor& colour) = 0;
    // A fill tiled with the image (pattern colour).
    virtual void fillPattern(const Path& path, const QImage& tile) = 0;
    // A linear gradient from `from` (colour fromColour) to `to` (toColour), in user units.
    virtual void fillLinearGradient(const Path& path, QPointF from, const QColor& fromColour, QPointF to,
                                    const QColor& toColour) = 0;
    // A radial gradient: centreColour at centre, outerColour on the circle of
    // radius around it and beyond.
    virtual void fillRadialGradient(const Path& path, QPointF centre, double radius,
                                    const QColor& centreColour, const QColor& outerColour) = 0;
    // Strokes centred on the path, flat ends, mitred joins.
    virtual void stroke(const Path& path, const QColor& colour, double width) = 0;
    // Draws text inside rect with the style's alignment; CR and LF both break lines.
    virtual void drawText(const QRectF& rect, const QString& text, const TextStyle& style) = 0;
    // Draws one line of text with its baseline starting at the point.
    virtual void drawTextAt(QPointF baseline, const QString& text, const QFont& font,
                            const QColor& colour) = 0;
    virtual void drawImage(const QRectF& rect, const QImage& image) = 0;

    // Everything drawn until the end is composited as one picture, with the
    // alpha and shadow in force at the begin.
    virtual void beginTransparencyLayer() = 0;
    virtual void endTransparencyLayer() = 0;
};

// Text with CR (and CR LF) turned into line feeds, the form Qt lays out.
QString withLineFeeds(const QString& text);
// The laid-out size of text in font (several lines when it holds breaks).
QSizeF textSize(const QString& text, const QFont& font);

// Draws on a QPainter (a widget, an image).  Blurred shadows are rendered
// offscreen from the shape's alpha and composited at the screen offset.
class QPainterCanvas final : public Canvas {
   public:
    explicit QPainterCanvas(QPainter& painter);
    ~QPainterCanvas() override;

    void save() override;
    void restore() override;
    void setAlpha(double alpha) override;
    void clip(const Path& path) override;
    void translate(double dx, double dy) override;
    void rotate(double degrees) override;
    void scale(double sx, double sy) override;
    void setShadow(const Shadow& shadow) override;
    void clearShadow() override;
    void fill(const Path& path, const QColor& colour) override;
    void fillPattern(const Path& path, const QImage& tile) override;
    void fillLinearGradient(const Path& path, QPointF from, const QColor& fromColour, QPointF to,
                            const QColor& toColour) override;
    void fillRadialGradient(const Path& path, QPointF centre, double radius, const QColor& centreColour,
                            const QColor& outerColour) override;
    void stroke(const Path& path, const QColor& colour, double width) override;
    void drawText(const QRectF& rect, const QString& text, const TextStyle& style) override;
    void drawTextAt(QPointF baseline, const QString& text, const QFont& font, const QColor& colour) override;
    void drawImage(const QRectF& rect, const QImage& image) override;
    void beginTransparencyLayer() override;
    void endTransparencyLayer() override;

   private:
    struct Layer;
    struct State {
        std::optional<Shadow> shadow;
    };
    QPainter& current();
    // Draws `op` first as a shadow (when one is set), then as itself.
    template <typename Op>
    void withShadow(const QRectF& userBounds, Op op);

    QPainter& base_;
    std::vector<State> states_{State{}};
    std::vector<std::unique_ptr<Layer>> layers_;
};

// Keeps every operation, with the alpha, shadow, clips and transform in force.
class RecordingCanvas final : public Canvas {
   public:
    enum class OpKind {
        Fill,
        FillPattern,
        FillGradient,
        FillRadial,
        Stroke,
        Text,
        TextAt,
        Image,
        SetShadow,
        ClearShadow,
        Clip,
        BeginLayer,
        EndLayer
    };
    struct Op {
        OpKind kind;
        Path path;
        QColor colour;      // fill, stroke, text; gradient start
        QColor colour2;     // gradient end
        QPointF from, to;   // gradient ends; radial centre and TextAt baseline in `from`
        double width = 0;   // stroke width
        double radius = 0;  // radial gradient
        QRectF rect;        // text, image
        QString text;
        QFont font;
        Qt::Alignment align;
        bool wrap = false;
        // The state in force.
        double alpha = 1;
        std::optional<Shadow> shadow;
        std::vector<Path> clips;
        QTransform transform;
    };

    void save() override;
    void restore() override;
    void setAlpha(double alpha) override;
    void clip(const Path& path) override;
    void translate(double dx, double dy) override;
    void rotate(double degrees) override;
    void scale(double sx, double sy) override;
    void setShadow(const Shadow& shadow) override;
    void clearShadow() override;
    void fill(const Path& path, const QColor& colour) override;
    void fillPattern(const Path& path, const QImage& tile) override;
    void fillLinearGradient(const Path& path, QPointF from, const QColor& fromColour, QPointF to,
                            const QColor& toColour) override;
    void fillRadialGradient(const Path& path, QPointF centre, double radius, const QColor& centreColour,
                            const QColor& outerColour) override;
    void stroke(const Path& path, const QColor& colour, double width) override;
    void drawText(const QRectF& rect, const QString& text, const TextStyle& style) override;
    void drawTextAt(QPointF baseline, const QString& text, const QFont& font, const QColor& colour) override;
    void drawImage(const QRectF& rect, const QImage& image) override;
    void beginTransparencyLayer() override;
    void endTransparencyLayer() override;

    const std::vector<Op>& ops() const { return ops_; }
    // The drawing operations only (no state changes), in order.
    std::vector<Op> drawOps() const;
    // The state now (after the last operation).
    double alpha() const { return state_.alpha; }
    const std::optional<Shadow>& shadow() const { return state_.shadow; }
    const std::vector<Path>& clips() const { return state_.clips; }
    const QTransform& transform() const { return state_.transform; }
    std::size_t saveDepth() const { return saved_.size(); }

   private:
    struct State {
        double alpha = 1;
        std::optional<Shadow> shadow;
        std::vector<Path> clips;
        QTransform transform;
    };
    Op& record(OpKind kind);

    State state_;
    std::vector<State> saved_;
    std::vector<Op> ops_;
};

}  // namespace ludmark
