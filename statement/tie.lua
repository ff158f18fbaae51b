-- A pandoc filter for statement.html: keeps a formula and the punctuation right after it
-- on one line, as browsers would otherwise break a line between "$b_i$" and its full stop.
local punctuation = '^([%.,;:!?%)]+)(.*)$'

function Inlines(inlines)
  local out = pandoc.List()
  local i = 1
  while i <= #inlines do
    local this, after = inlines[i], inlines[i + 1]
    local marks, rest
    if this.t == 'Math' and after and after.t == 'Str' then
      marks, rest = after.text:match(punctuation)
    end
    if marks then
      out:insert(pandoc.Span({this, pandoc.Str(marks)}, {class = 'tie'}))
      if rest ~= '' then
        out:insert(pandoc.Str(rest))
      end
      i = i + 2
    else
      out:insert(this)
      i = i + 1
    end
  end
  return out
end
