object MainForm: TMainForm
  Left = 100
  Top = 50
  Caption = 'Sample '#8211' main window'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = [fsBold, fsItalic]
  OnCreate = FormCreate
  PixelsPerInch = 96
  object Timer1: TTimer
    Interval = 250
    OnTimer = Timer1Timer
    Left = 16
    Top = 200
  end
  object StatusBar1: TStatusBar
    Panels = <
      item
        Width = 120
      end
      item [2]
        Text = 'Ready'
      end>
    Images = <>
  end
  object Panel1: TPanel [1]
    Hint = 
      'A hint that is long enough to be broken into more than one line ' +
      'by the converter, twice over.'
    object Image1: TImage
      Picture.Data = {
        07544269746D617036000000424D360000000000000036000000280000000100
        0000010000000100200000000000000000000000000000000000000000000000
        000000FFFFFF00}
    end
    object Memo1: TMemo
      Lines.Strings = (
        'first line'
        'it'#39's the second'
        '')
      Tags = ()
    end
  end
  inline Frame11: TFrame1
    TabOrder = 3
    inherited Button1: TButton
      Caption = 'Changed'
      OnClick = Frame11Button1Click
    end
  end
  object Label1: TLabel
    FocusControl = Frame11.Button1
    Other = Form2.Edit1
    Value = 1.500000000000000000
    Tiny = 1E-30
    Ratio = 0.5s
    Price = 12500c
    Stamp = 45000.5d
    Big = 5000000000
    Flag = True
    Nothing = nil
    Options = []
  end
end
