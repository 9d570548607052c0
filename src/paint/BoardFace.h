#pragma once

/// The faces in which the board writes its rows, as the teacher chooses
/// them (the setting 書体): the brush face of the design, a textbook face
/// of the strokes that children learn to write, and a gothic of the
/// universal design. Each has its chain of substitutes, so a face that is
/// not installed is drawn by the nearest one that is.
enum class BoardFace { Brush, Textbook, Gothic };
inline constexpr BoardFace kBoardFaces[] = {BoardFace::Brush, BoardFace::Textbook,
                                            BoardFace::Gothic};
