/*
 * Picks the captions and character names the filter page shows for a filter type. The result
 * starts from the struct's ladder wording and each case overwrites just what differs, so a field a
 * case leaves alone keeps its default.
 */
#include "ui/filter/FilterUiSemantics.h"

FilterUiSemantics filterUiSemanticsFor (int type, int character)
{
    FilterUiSemantics s;
    switch (type)
    {
        // Index 2 is HARD and index 3 TUBE here, the reverse of the default list, so a character
        // index can't be named without its type.
        case 1: // LP12, HP12, BP12, Notch, Peak
        case 2:
        case 3:
        case 4:
        case 5:
            s.characterLabels = {"CLASSIC", "SOFT", "HARD", "TUBE"};
            break;
        case 6: // Formant
            s.cutoffCaption = "SHIFT";
            s.resonanceCaption = "Q";
            break;
        case 7: // Comb
            s.cutoffCaption = "FREQUENCY";
            s.resonanceCaption = "FEEDBACK";
            s.driveCaption = "POL / DIFF";
            s.characterCaption = "DAMPING";
            s.characterLabels = {"18K", "12K", "6K", "0.6K"};
            break;
        case 8: // Morph
            // Morph is the one type that turns character selection off; its blank labels only fill
            // the array.
            s.resonanceCaption = "MORPH";
            s.characterLabels = {"N/A", "", "", ""};
            s.characterSelectable = false;
            break;
        case 9: // Vowel
            s.cutoffCaption = "SHIFT";
            // Character 1 is this type's MORPH mode, so vowel with character 1 gives "Q / MORPH"
            // and 0, 2 or 3 give "Q".
            s.resonanceCaption = character == 1 ? "Q / MORPH" : "Q";
            s.characterCaption = "MODE";
            s.characterLabels = {"STATIC", "MORPH", "FEEDBACK", "SCREAMER"};
            break;
        case 10: // Phase Filter
            s.cutoffCaption = "FREQUENCY";
            s.resonanceCaption = "FEEDBACK";
            s.characterCaption = "STAGES";
            s.characterLabels = {"2", "4", "6", "8"};
            break;
        case 11: // SEM
            s.characterCaption = "SHAPE";
            s.characterLabels = {"LP", "LP>N", "N>BP", "BP"};
            break;
        case 12: // Varislope LPF
            s.characterCaption = "SLOPE";
            s.characterLabels = {"6", "12", "18", "24"};
            break;
        // Type 0 and out-of-range values end here with the defaults untouched.
        default:
            break;
    }
    return s;
}
