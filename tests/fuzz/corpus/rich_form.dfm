object Form1: TStForm
  object Thing1: TStThing
    Int = -5
    Big = 1099511627776
    Ch = #233
    Flag = True
    Kind = steThree
    Options = [steOne, steTwo]
    Ratio = 0.250000000000000000
    Precise = 3.3333333333333333334E-1
    Small = 1.25s
    Money = 123456c
    When = 45000.5d
    Text = 'Gr'#252#223'e'
    Wide = #55296'x'
    Color = stGreen
    Font.Name = 'Tahoma'
    Font.Size = 10
    Font.Color = 1193046
    Items = <
      item
        Caption = 'first'
        Link = Button1
      end
      item
        Width = 40
      end>
    Lines.Strings = (
      'a'
      'it'#39's')
    Link = Panel1
    Partner = Thing2
    OnChange = ThingChange
    Left = 10
    Top = 20
    Data = {
      010203}
  end
  object Thing2: TStThing
    Link = Owner
    Partner = Thing1
  end
  object Panel1: TStPanel
    object Button1: TStControl
      Left = 8
      Caption = 'OK'
      OnClick = ButtonClick
    end
  end
end
