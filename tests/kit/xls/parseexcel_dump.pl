# Prints what Spreadsheet::ParseExcel reads from an xls file, one line per
# item, for the codec tests.
use strict;
use warnings;
use Spreadsheet::ParseExcel;

binmode STDOUT, ':encoding(UTF-8)';

# ParseExcel turns each UTF-16 unit into a character of its own; a pair is
# joined here so that a text compares as written.
sub joined_pairs {
    my ($text) = @_;
    $text =~ s/([\x{D800}-\x{DBFF}])([\x{DC00}-\x{DFFF}])/chr(0x10000 + ((ord($1) - 0xD800) << 10) + ord($2) - 0xDC00)/ge;
    return $text;
}

sub cell_name {
    my ($row, $col) = @_;
    my $name = '';
    for (my $c = $col + 1; $c > 0; $c = int(($c - 1) / 26)) {
        $name = chr(65 + ($c - 1) % 26) . $name;
    }
    return $name . ($row + 1);
}

my $parser = Spreadsheet::ParseExcel->new;
my $book = $parser->parse($ARGV[0]);
die 'parse failed: ' . $parser->error() . "\n" unless $book;
for my $sheet ($book->worksheets) {
    my $name = $sheet->get_name;
    my ($rowFirst, $rowLast) = $sheet->row_range;
    my ($colFirst, $colLast) = $sheet->col_range;
    my @heights = $sheet->get_row_heights;
    for my $row ($rowFirst .. $rowLast) {
        printf "row %s!%d height=%s\n", $name, $row + 1, $heights[$row] // 'none';
        for my $col ($colFirst .. $colLast) {
            my $cell = $sheet->get_cell($row, $col) or next;
            my $format = $cell->get_format;
            my $fill = $format->{Fill};
            printf "cell %s!%s %s font_color=%d fill=%d/%d/%d borders=%s\n", $name, cell_name($row, $col),
                joined_pairs($cell->value // ''), $format->{Font}{Color}, @$fill,
                join('/', @{$format->{BdrColor}});
        }
    }
}
